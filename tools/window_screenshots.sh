#!/usr/bin/env bash
# Takes pictures of every window on a 1920 x 1080 and a 1366 x 768 screen, drawn by the
# offscreen platform at the default font, into docs/windows/. The pictures come from the window
# test that checks every window's texts, so they show what it checked.
#
#   tools/window_screenshots.sh [BUILD]      (BUILD defaults to build)
set -euo pipefail

repo=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-$repo/build}")
test="$build/tests/readable_text_window_test"
out="$repo/docs/windows"
mkdir -p "$out"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

for screen in 1920x1080 1366x768; do
  QT_QPA_PLATFORM="offscreen:configfile=$repo/tests/windows_support/screen_$screen.json" \
    XDG_CONFIG_HOME="$settings" TESSARO_SCREENSHOTS="$out" "$test" >/dev/null
done
ls "$out"
