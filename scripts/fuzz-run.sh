#!/usr/bin/env bash
# Builds one fuzz target and runs it time-bounded on a copy of its seed corpus; on a crash,
# prints the end of the log and the crashing inputs (base64) and fails.
# Usage: fuzz-run.sh <main build folder> <target> <corpus folder name> [libFuzzer options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" target="$2" corpus="$3"
shift 3
dir="$(bash "$root/scripts/fuzz-build.sh" "$build" "$target")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
cp "$root/fuzz/corpus/$corpus"/* "$work/corpus/"
# ORV_FUZZ_SECONDS (60 by default) is the fuzzing time of one core: where more may be used, up to
# four workers share it (libFuzzer's fork mode), the same number of runs in a part of the time.
seconds="${ORV_FUZZ_SECONDS:-60}"
workers="$(nproc)"
[ "$workers" -le 4 ] || workers=4
mode=()
if [ "$workers" -ge 2 ]; then
  mode=(-fork="$workers")
  seconds=$(((seconds + workers - 1) / workers))
fi
# The target's own scratch files go into the run's folder, removed with it.
TMPDIR="$work/tmp" "$dir/$target" "${mode[@]}" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" \
  2> "$work/log" || {
  tail -n 60 "$work/log"
  for crash in "$work"/artifacts/*; do
    [ -e "$crash" ] && { echo "crashing input (base64):"; base64 "$crash" | head -c 4000; echo; }
  done
  exit 1
}
grep -E "^stat::number_of_executed_units|Done [0-9]+ runs|^#[0-9]+: cov:" "$work/log" | tail -n 2 || true
