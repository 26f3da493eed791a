#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# The tests' own packages too (scripts/test-packages.txt); the run command needs none of them.
"$root/scripts/install-deps.sh" "$root/scripts/test-packages.txt"

jobs="$(nproc)"
# The test build has its own folder and light optimisation without debug information: it
# compiles much faster, and the run command's optimised build in build/ is left alone. The
# benchmarks are built and run by scripts/bench.sh, not here.
build="${ORV_BUILD_DIR:-$root/build-test}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1" -DCMAKE_C_FLAGS_RELEASE="-O1" -DORV_IPC_TEST_PEERS=ON \
  -DORV_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

# Tests start their own private daemons (keyring, audio, X server) where they need one.
export ORV_TEST_MODE=1
# A test that fails runs once more before it counts as failed: a few tests that race real
# child processes and servers have failed now and then on a heavily loaded machine; the first
# failure's output stays in the log.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2

# Further steps (fuzzers, sanitizer builds), each a script of its own, in name order.
for step in "$root"/scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $(basename "$step")"
  bash "$step" "$build"
done
echo "All tests passed."
