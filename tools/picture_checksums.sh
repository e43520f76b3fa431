#!/usr/bin/env bash
# Converts every photo of a photo folder (and its subfolders) at every level with a given
# tessaro-cli and prints the sha256 of every file it wrote, one line per file, sorted. Two
# builds give the same listing exactly when they write the same pictures and stipple files.
#
#   tools/picture_checksums.sh BUILD/tessaro-cli [PHOTO_FOLDER] > sums.txt
#   diff sums-before.txt sums-after.txt
#
# PHOTO_FOLDER defaults to ../shared/photos beside the repository. The conversions run in
# parallel (TESSARO_CHECKSUM_JOBS, default the number of cores). TESSARO_CHECKSUM_OPTIONS adds
# options to every conversion (such as "--match perceptual"); TESSARO_CHECKSUM_ALL_PAINTS=1
# selects every paint set of the catalogue instead of the delivered selection.
set -euo pipefail

cli=$(realpath "$1")
photos=$(realpath "${2:-$(dirname "$0")/../../shared/photos}")
jobs=${TESSARO_CHECKSUM_JOBS:-$(nproc)}
export TESSARO_CHECKSUM_OPTIONS=${TESSARO_CHECKSUM_OPTIONS:-}
export TESSARO_CHECKSUM_ALL_PAINTS=${TESSARO_CHECKSUM_ALL_PAINTS:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One conversion: the pictures and the stipple file of PHOTO at LEVEL, in a folder of their own
# named after the photo's path inside the photo folder, so that kodim01.bmp and jpeg/kodim01.jpg
# never share one.
convert_one() {
  local cli=$1 photos=$2 work=$3 photo=$4 level=$5
  local name=${photo#"$photos"/}
  local out="$work/out/${name//\//_}-$level"
  local home="$out/home"
  mkdir -p "$home"
  cp -r "$(dirname "$cli")/Data" "$home/Data"
  if [[ $TESSARO_CHECKSUM_ALL_PAINTS == 1 ]]; then
    # The catalogue's set names, fourth field, in order of first appearance.
    tail -n +2 "$home/Data/tessaropaint.csv" | awk -F'"' '!seen[$2]++ { print $2 }' \
      >"$home/Data/paintlist.txt"
  fi
  # shellcheck disable=SC2086 # the options are split into words on purpose
  if ! "$cli" convert "$photo" --home "$home" --level "$level" --paints 50 --out "$out" \
      --save-stipples $TESSARO_CHECKSUM_OPTIONS >"$out.log" 2>&1; then
    echo "conversion failed: $name at $level" >&2
    cat "$out.log" >&2
    return 1
  fi
}
export -f convert_one

find "$photos" -type f \( -iname '*.bmp' -o -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \) |
  sort |
  while read -r photo; do
    for level in easy medium hard; do printf '%s\0%s\0' "$photo" "$level"; done
  done |
  xargs -0 -n 2 -P "$jobs" bash -c 'convert_one "$@"' _ "$cli" "$photos" "$work"

cd "$work/out"
find . -type f \( -iname '*.bmp' -o -iname '*.stp' \) -not -path '*/home/Data/*' -print0 |
  sort -z | xargs -0 sha256sum
