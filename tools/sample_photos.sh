#!/usr/bin/env bash
# Puts three sample photos (public domain and CC0, shipped by Debian's python3-skimage package)
# into the given Pictures folder, unless it already holds pictures.
set -euo pipefail
pictures="$1"
mkdir -p "$pictures"
if compgen -G "$pictures/*.[bBpPjJ]*" > /dev/null; then exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && apt-get download python3-skimage > /dev/null 2>&1); then
  echo "Could not fetch the sample photos; put your own photos into $pictures." >&2
  exit 0
fi
dpkg-deb -x "$work"/python3-skimage_*.deb "$work/unpacked"
data=$(find "$work/unpacked" -type d -path '*skimage/data' | head -n 1)
for photo in astronaut coffee chelsea; do
  [ -f "$data/$photo.png" ] && cp "$data/$photo.png" "$pictures/"
done
echo "Sample photos placed in $pictures"
