#!/usr/bin/env bash
# The checks that CI adds after the normal test suite (test.sh runs this when CI=true or
# TESSARO_FULL_CHECK=1): the whole suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short pass of every fuzz target (clang's libFuzzer).
# TESSARO_FUZZ_SECONDS sets how long each fuzz target runs (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=ON \
  -DTESSARO_BENCHMARKS=OFF > /dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzz targets, ${TESSARO_FUZZ_SECONDS:-10} s each"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DTESSARO_FUZZ_SECONDS="${TESSARO_FUZZ_SECONDS:-10}" \
  -DTESSARO_BENCHMARKS=OFF > /dev/null
cmake --build build-fuzz --target tessaro_fuzzers
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
