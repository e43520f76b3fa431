#!/usr/bin/env bash
# Installs what is missing, builds Tessaro and starts it from the build tree.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target tessaro tessaro-cli program_folder
tools/sample_photos.sh build/Pictures

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so the desktop program cannot start here."
  echo "Running a headless demo conversion of a sample photo instead:"
  mkdir -p build/Results
  build/tessaro-cli convert build/Pictures/astronaut.png --level medium --paints 32 \
    --out build/Results --report build/Results/demo-report.json
  echo "Pictures and report written to $(pwd)/build/Results"
  exit 0
fi
exec build/tessaro "$@"
