#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed program as a new user meets it:
# the layout, the desktop entry and metainfo (by their validators), the man page and completion
# against the options of "tessaro-cli --help", and a conversion of a shared photo with a fresh
# per-user folder. Usage: install_test.sh BUILD_DIR SHARED_DIR
set -euo pipefail
build=$1
shared=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
touch "$work/installed"

share=$prefix/share
app_id=org.tessaro.Tessaro
for file in bin/tessaro bin/tessaro-cli share/tessaro/Data/tessaropaint.csv \
  share/tessaro/Data/paintlist.txt share/tessaro/Data/Symbols.txt \
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/tessaro.svg share/man/man1/tessaro-cli.1.gz \
  share/man/man1/tessaro.1.gz share/bash-completion/completions/tessaro-cli; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/tessaro" ] && [ -x "$prefix/bin/tessaro-cli" ] || fail "the programs are not executable"
for data in "$share"/tessaro/Data/*; do
  [ "$(stat -c %a "$data")" = 444 ] || fail "$data is not read-only"
done
# Every hicolor size is a PNG of that size (width and height are bytes 16-23 of the header).
for size in 16 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/tessaro.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')
  expected=$(printf '49484452%08x%08x' "$size" "$size")
  [ "$header" = "$expected" ] || fail "$png is not a ${size}x${size} PNG (header $header)"
done

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop file invalid"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "metainfo invalid"

# The man page and the completion know every option the program's help lists.
cli=$prefix/bin/tessaro-cli
options=$("$cli" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u)
[ -n "$options" ] || fail "tessaro-cli --help lists no options"
man_text=$(gzip -dc "$share/man/man1/tessaro-cli.1.gz" | sed 's/\\-/-/g')
for option in $options; do
  grep -qF -- "$option" <<< "$man_text" || fail "the man page does not describe $option"
  grep -qF -- "$option" "$share/bash-completion/completions/tessaro-cli" ||
    fail "the completion does not offer $option"
done
# shellcheck source=/dev/null
source "$share/bash-completion/completions/tessaro-cli"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tessaro_cli
  echo "${COMPREPLY[*]}"
}
[ "$(complete_words tessaro-cli --le)" = --level ] || fail "--le does not complete to --level"
[ "$(complete_words tessaro-cli convert p.bmp --level m)" = medium ] || fail "no level values"
[ "$(complete_words tessaro-cli con)" = convert ] || fail "the commands do not complete"

photo=$shared/photos/chelsea.bmp
if [ ! -f "$photo" ]; then
  echo "Skipped the installed conversion: no shared photo at $photo"
  exit 77
fi
# A new user: an empty home folder and no XDG_DATA_HOME, so ~/.local/share/tessaro is used, even
# though this prefix is writable: an installed program never writes beside its executable.
mkdir "$work/home"
(cd "$work" && env -u XDG_DATA_HOME HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  "$cli" convert "$photo" --level medium --paints 16 --report "$work/report.json") ||
  fail "the installed tessaro-cli failed"
user=$work/home/.local/share/tessaro
for data in "$share"/tessaro/Data/*; do
  cmp -s "$data" "$user/Data/$(basename "$data")" || fail "$(basename "$data") was not copied"
  [[ $(stat -c %A "$user/Data/$(basename "$data")") == ?rw* ]] ||
    fail "the copy of $(basename "$data") is not writable by its owner"
done
pictures=$(find "$user/Results" -iname '*.bmp' | wc -l)
[ "$pictures" -eq 4 ] || fail "expected the four pictures in $user/Results, found $pictures"
grep -q '"paint_count": *16' "$work/report.json" || fail "the report does not give 16 paints"
[ -z "$(find "$prefix" -newer "$work/installed" -print -quit)" ] || fail "the prefix was written to"
echo "Installed program checked in $prefix"
