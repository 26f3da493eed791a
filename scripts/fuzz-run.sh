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
# The target's own scratch files go into the run's folder, removed with it.
TMPDIR="$work/tmp" "$dir/$target" -max_total_time="${ORV_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" \
  2> "$work/log" || {
  tail -n 60 "$work/log"
  for crash in "$work"/artifacts/*; do
    [ -e "$crash" ] && { echo "crashing input (base64):"; base64 "$crash" | head -c 4000; echo; }
  done
  exit 1
}
grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$work/log" || true
