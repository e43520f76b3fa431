#!/usr/bin/env bash
# Installs what is missing, builds Tessaro with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
# CI, or TESSARO_FULL_CHECK=1, adds the sanitizer build's suite and a short fuzz pass.
if [ "${CI:-}" = true ] || [ "${TESSARO_FULL_CHECK:-0}" = 1 ]; then
  tools/full_check.sh
fi
