#!/usr/bin/env bash
# Builds the benchmarks in their own folder (optimised, as the application is) and runs them,
# or only those whose program name matches the first argument, e.g. `scripts/bench.sh styles`.
# The test command builds them too and runs each once, briefly, to see that it runs; here they
# measure, with their full counts.
set -euo pipefail
unset ORV_BENCH_ONCE
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${ORV_BENCH_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON -DORV_IPC_TEST_PEERS=ON
# Some benchmarks use the tests' support code (private servers and desktops), so the tests are
# configured too; only the benchmark folder is built.
cmake --build "$build" -j "$(nproc)" --target bench/all
filter="${1:-}"
for program in "$build"/bench/*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  case "$(basename "$program")" in *"$filter"*) ;; *) continue ;; esac
  echo "== $(basename "$program")"
  "$program"
done
