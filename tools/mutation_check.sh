#!/usr/bin/env bash
# Checks that the tests notice changes to the program: applies single-line changes to a scratch
# copy of the sources, one at a time, builds the core tests (with --media also the media tests,
# with --windows also the window tests), runs them and reports every change that left them all
# passing ("survived").
#
#   tools/mutation_check.sh [--media] [--windows] [LIST...]
#
# A LIST file holds one change a line:
#   FILE :: TEXT ==> REPLACEMENT
# FILE is relative to the repository; TEXT must occur exactly once in it and is replaced
# literally. Blank lines and lines starting with # are skipped. Without a LIST the lists of
# tools/ that the chosen tests can notice are checked: mutations.txt, with --media also
# mutations_media.txt, with --windows also mutations_windows.txt.
# MUTATION_SCRATCH names the scratch folder (default: a new temporary one, removed afterwards);
# MUTATION_JOBS the parallel test jobs (default 8). Exit status 1 when a change survived.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
labels=(core)
lists=()
for argument in "$@"; do
  case "$argument" in
    --media) labels+=(media) ;;
    --windows) labels+=(windows) ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) lists+=("$argument") ;;
  esac
done
has_label() { [[ " ${labels[*]} " == *" $1 "* ]]; }
if [ ${#lists[@]} -eq 0 ]; then
  lists=("$repo/tools/mutations.txt")
  has_label media && lists+=("$repo/tools/mutations_media.txt")
  has_label windows && lists+=("$repo/tools/mutations_windows.txt")
fi

if [ -n "${MUTATION_SCRATCH:-}" ]; then
  scratch="$MUTATION_SCRATCH"
  mkdir -p "$scratch"
else
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
fi
jobs="${MUTATION_JOBS:-8}"
source_copy="$scratch/src"
build="$scratch/build"

echo "Copying the sources to $source_copy"
rm -rf "$source_copy"
mkdir -p "$source_copy"
# Fresh modification times, so that the build in a kept scratch folder sees every file anew.
tar -C "$repo" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$source_copy" -xmf -

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
shared="$(cd "$repo/.." && pwd)/shared"
cmake -S "$source_copy" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSARO_BENCHMARKS=OFF -DTESSARO_SHARED_DIR="$shared" "${launcher[@]}" > /dev/null

targets=(tessaro_core_tests tessaro-cli program_folder)
has_label media && targets+=(tessaro_media_tests)
# Each window test is a program of its own, named as its source file (one program may run as
# several tests, on several screens).
if has_label windows; then
  while read -r name; do targets+=("$name"); done < <(
    find "$source_copy/tests" -name '*_window_test.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
label_regex="^($(IFS='|'; echo "${labels[*]}"))\$"

# True when the tests build and all pass.
tests_pass() {
  cmake --build "$build" --target "${targets[@]}" > "$scratch/build.log" 2>&1 || return 2
  ctest --test-dir "$build" -L "$label_regex" -j "$jobs" --stop-on-failure > "$scratch/test.log" 2>&1
}

echo "Building and running the unchanged tests"
if ! tests_pass; then
  echo "The unchanged sources do not build or pass; see $scratch/build.log and test.log" >&2
  trap - EXIT
  exit 2
fi

survived=()
killed=0
unusable=0
while IFS= read -r line || [ -n "$line" ]; do
  [[ -z "${line//[[:space:]]/}" || "$line" =~ ^[[:space:]]*# ]] && continue
  file="${line%% :: *}"
  change="${line#* :: }"
  text="${change%% ==> *}"
  replacement="${change#* ==> }"
  if [[ "$file" == "$line" || "$text" == "$change" ]]; then
    echo "MALFORMED  $line"; unusable=$((unusable + 1)); continue
  fi
  target="$source_copy/$file"
  if [ ! -f "$target" ]; then
    echo "NO FILE    $line"; unusable=$((unusable + 1)); continue
  fi
  found="$(TEXT="$text" perl -0777 -ne 'print scalar(() = /\Q$ENV{TEXT}\E/g)' "$target")"
  if [ "$found" != 1 ]; then
    echo "FOUND $found    $line"; unusable=$((unusable + 1)); continue
  fi
  cp "$target" "$scratch/original"
  TEXT="$text" NEW="$replacement" perl -0777 -pi -e 's/\Q$ENV{TEXT}\E/$ENV{NEW}/' "$target"
  status=0
  tests_pass || status=$?
  cp "$scratch/original" "$target"
  touch "$target"
  case "$status" in
    0) echo "SURVIVED   $line"; survived+=("$line") ;;
    2) echo "NO BUILD   $line"; unusable=$((unusable + 1)) ;;
    *) echo "noticed    $line"; killed=$((killed + 1)) ;;
  esac
done < <(cat "${lists[@]}")

echo
echo "${killed} changes noticed, ${#survived[@]} survived, ${unusable} not applicable."
for line in "${survived[@]}"; do echo "  survived: $line"; done
[ ${#survived[@]} -eq 0 ]
