#!/usr/bin/env bash
# Builds fuzz targets in the shared fuzz build folder (clang-14, libFuzzer with ASan and UBSan).
# Usage: fuzz-build.sh <main build folder> <target>...   Prints the folder of the fuzz programs.
# Every fuzz step uses the same folder (ORV_FUZZ_BUILD_DIR, default: next to the main build),
# configured once, so sources two targets share are compiled once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
main_build="$(cd "$1" && pwd)"
shift
dir="${ORV_FUZZ_BUILD_DIR:-${main_build}-fuzz}"
jobs="${ORV_FUZZ_JOBS:-$(nproc)}"
# A main build made with clang holds the fuzz targets already (fuzz/ is one of its folders, and
# the test build is one): they are built there instead of compiled a second time.
in_main=1
for target in "$@"; do
  grep -q "^build $target: phony" "$main_build/build.ninja" 2>/dev/null || in_main=0
done
if [ "$in_main" = 1 ]; then
  cmake --build "$main_build" -j "$jobs" --target "$@" >&2
  echo "$main_build/fuzz"
  exit 0
fi
mkdir -p "$dir"
# Configured and built under one lock, so two fuzz steps running at once never build the same
# files twice.
(
  flock 9
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >&2
  fi
  cmake --build "$dir" -j "$jobs" --target "$@" >&2
) 9> "$dir/.build.lock"
echo "$dir"
