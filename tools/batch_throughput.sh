#!/usr/bin/env bash
# Times one batch of photos converted with --jobs N against the same batch with --jobs 1, in
# alternating pairs, and prints every pair and the median throughput ratio.
#
# Each pair also times the photos dealt out to N separate programs started at once, each
# converting its share with --jobs 1 on a processor of its own. They share nothing but the
# machine (its memory, its caches, its disk): where the batch takes about as long, it loses no
# more to converting photos side by side than wholly separate programs do.
#
#   tools/batch_throughput.sh CLI [JOBS [PAIRS [COUNT [PHOTOS]]]]
#
# JOBS defaults to 8, PAIRS to 11, COUNT to 16 photos taken from PHOTOS (default: the shared
# photos, with their jpeg and png folders): the BMP files first, then the JPEG and the PNG files,
# each renamed after its format so that every photo has pictures of its own. The runs are kept
# to the first JOBS processors where there are that many.
#
# Both commands write into one folder and so replace the same pictures, and the page cache is
# written out before the pairs. Otherwise the pictures of earlier runs pile up in the page cache
# until the system starts writing them out during the runs, which slows the long
# one-photo-at-a-time run most and makes the ratio look better than it is. The host's own load
# still moves single runs a lot: quote the median of many pairs.
set -euo pipefail

cli=$(realpath "$1")
jobs=${2:-8}
pairs=${3:-11}
count=${4:-16}
photos=$(realpath "${5:-$(dirname "$0")/../../shared/photos}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/batch" "$work/out"
for ((part = 0; part < jobs; part++)); do mkdir "$work/part$part" "$work/out$part"; done
taken=0
while IFS= read -r -d '' photo && ((taken < count)); do
  name=$(basename "$photo")
  extension=${name##*.}
  copy="$work/batch/${name%.*}_${extension,,}.$extension"
  cp "$photo" "$copy"
  ln "$copy" "$work/part$((taken % jobs))/"
  taken=$((taken + 1))
done < <(for pattern in '*.bmp' '*.jpg' '*.png'; do
  find "$photos" -maxdepth 2 -type f -iname "$pattern" -print0 | sort -z
done)
if ((taken == 0)); then
  echo "no BMP, JPEG or PNG photo in $photos" >&2
  exit 2
fi

pin=()
if command -v taskset >/dev/null && (($(nproc) >= jobs)); then pin=(taskset -c "0-$((jobs - 1))"); fi

# Seconds since the given time in nanoseconds (date +%s%N), with three decimals.
seconds_since() {
  awk -v ns=$(($(date +%s%N) - $1)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

# Seconds one conversion of the batch takes with the given job count. A run that fails stops the
# script with the program's messages: its time would say nothing.
run() {
  local start
  start=$(date +%s%N)
  if ! "${pin[@]}" "$cli" convert "$work/batch" --level hard --out "$work/out" --jobs "$1" \
    >"$work/run.log" 2>&1; then
    echo "the run with --jobs $1 failed:" >&2
    cat "$work/run.log" >&2
    exit 1
  fi
  seconds_since "$start"
}

# Seconds the separate programs take, all started at once. A program given no photo (fewer
# photos than jobs) is not started.
run_separately() {
  local start elapsed part program failed=false
  local -a programs=()
  start=$(date +%s%N)
  for ((part = 0; part < jobs; part++)); do
    [[ -n $(ls -A "$work/part$part") ]] || continue
    local -a command=("$cli" convert "$work/part$part" --level hard --out "$work/out$part" --jobs 1)
    if ((${#pin[@]} > 0)); then command=(taskset -c "$part" "${command[@]}"); fi
    "${command[@]}" >"$work/part$part.log" 2>&1 &
    programs+=($!)
  done
  for program in "${programs[@]}"; do wait "$program" || failed=true; done
  elapsed=$(seconds_since "$start")
  if $failed; then
    echo "a program converting a share of the photos failed:" >&2
    cat "$work"/part*.log >&2
    exit 1
  fi
  echo "$elapsed"
}

# The median of the arguments.
median() {
  printf '%s\n' "$@" | sort -n | awk '{ r[NR] = $1 } END {
    print (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2) }'
}

# The first run writes the pictures that the timed ones replace. Once they are written out, the
# run after replaces them, which frees their blocks on the disk: a cost no timed run then bears.
run "$jobs" >/dev/null
run_separately >/dev/null
sync
run "$jobs" >/dev/null
run_separately >/dev/null
echo "$taken photos at Hard; --jobs $jobs against --jobs 1, $pairs pairs${pin:+, on processors 0-$((jobs - 1))}"
ratios=()
against=()
for ((pair = 1; pair <= pairs; pair++)); do
  many=$(run "$jobs")
  one=$(run 1)
  separate=$(run_separately)
  ratio=$(awk -v one="$one" -v many="$many" 'BEGIN { printf "%.2f", one / many }')
  ratios+=("$ratio")
  against+=("$(awk -v many="$many" -v separate="$separate" 'BEGIN { printf "%.2f", many / separate }')")
  echo "pair $pair: --jobs $jobs ${many} s, --jobs 1 ${one} s, ratio ${ratio};" \
    "$jobs separate programs ${separate} s"
done
echo "median throughput ratio: $(median "${ratios[@]}")"
echo "median time of --jobs $jobs over that of $jobs separate programs: $(median "${against[@]}")"
