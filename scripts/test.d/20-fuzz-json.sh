#!/usr/bin/env bash
# Fuzzes the strict JSON decoder with every reply record for 60 seconds: no crash, no sanitizer
# report, and a decode always gives a whole record or an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(bash "$root/scripts/fuzz-build.sh" "$1" fuzz_strict_json)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$root"/fuzz/corpus/strict_json/* "$work/corpus/"
"$dir/fuzz_strict_json" -max_total_time="${ORV_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -dict="$root/fuzz/strict_json.dict" -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
  2> "$work/log" || {
  tail -n 60 "$work/log"
  for crash in "$work"/artifacts/*; do
    [ -e "$crash" ] && { echo "crashing input (base64):"; base64 "$crash" | head -c 4000; echo; }
  done
  exit 1
}
grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$work/log" || true
