#!/usr/bin/env bash
# Configures and builds the reduced clang-14 build of the text layer (the ICU layer of base, the
# styler's text passes and the person styles' text work) with AddressSanitizer and
# UndefinedBehaviorSanitizer.
# Usage: text-sanitizer-build.sh <build folder> <target>...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
flags="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,undefined"
flags="$flags -fno-sanitize-recover=all"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DORV_ONLY_TARGETS="app/dictation/text;app/styles/text" \
  -DORV_BUILD_BENCH=OFF -DORV_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$@"
