#!/usr/bin/env bash
# Packs the build into a .deb with CPack and checks what a Debian machine would install from it:
# the dependencies on Debian's Qt 6 and font packages and the installed files.
# Usage: deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work" -maxdepth 1 -name 'tessaro_*.deb')
[ -f "$deb" ] || fail "no .deb made"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation; do
  grep -qE "(^|, )$package( |,|$)" <<< "$depends" || fail "the package does not depend on $package"
done
[ "$(dpkg-deb --field "$deb" Package)" = tessaro ] || fail "the package is not named tessaro"

contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/tessaro ./usr/bin/tessaro-cli ./usr/share/tessaro/Data/tessaropaint.csv \
  ./usr/share/applications/org.tessaro.Tessaro.desktop \
  ./usr/share/metainfo/org.tessaro.Tessaro.metainfo.xml \
  ./usr/share/icons/hicolor/48x48/apps/tessaro.png ./usr/share/man/man1/tessaro-cli.1.gz \
  ./usr/share/bash-completion/completions/tessaro-cli; do
  grep -qE " $file$" <<< "$contents" || fail "the package lacks $file"
done
echo "Package $(basename "$deb") checked"
