#!/usr/bin/env bash
# Puts three sample photos (public domain and CC0, shipped by Debian's python3-skimage package)
# into the given Pictures folder, unless it already holds pictures. A second argument names a
# folder that holds the photos already (such as the package's skimage/data), to take them from
# there instead of fetching the package.
set -euo pipefail
pictures="$1"
mkdir -p "$pictures"
if compgen -G "$pictures/*.[bBpPjJ]*" > /dev/null; then exit 0; fi

# Writes the PNG file again without its colour profile (the iCCP chunk, which holds no pixels).
# Two of the photos carry a profile that libpng warns about whenever it reads them ("known
# incorrect sRGB profile"); Tessaro uses no colour profile, so the pixels it reads stay the same.
drop_colour_profile() {
  local png=$1 offset=8 length type
  while [ "$offset" -lt "$(stat -c %s "$png")" ]; do
    length=$(od -An -tu4 --endian=big -j "$offset" -N 4 "$png" | tr -d ' ')
    type=$(od -An -tc -j $((offset + 4)) -N 4 "$png" | tr -d ' ')
    case "$type" in
      iCCP)
        { head -c "$offset" "$png"; tail -c +$((offset + 12 + length + 1)) "$png"; } > "$png.part"
        mv "$png.part" "$png"
        return;;
      IDAT | IEND) return;;  # a profile comes before the pixels
    esac
    offset=$((offset + 12 + length))  # length, type, data and checksum
  done
}

data="${2:-}"
if [ -z "$data" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if ! (cd "$work" && apt-get download python3-skimage > /dev/null 2>&1); then
    echo "Could not fetch the sample photos; put your own photos into $pictures." >&2
    exit 0
  fi
  dpkg-deb -x "$work"/python3-skimage_*.deb "$work/unpacked"
  data=$(find "$work/unpacked" -type d -path '*skimage/data' | head -n 1)
fi
for photo in astronaut coffee chelsea; do
  if [ -f "$data/$photo.png" ]; then
    cp "$data/$photo.png" "$pictures/"
    chmod u+w "$pictures/$photo.png"
    drop_colour_profile "$pictures/$photo.png"
  fi
done
echo "Sample photos placed in $pictures"
