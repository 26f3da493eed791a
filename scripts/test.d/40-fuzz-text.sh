#!/usr/bin/env bash
# Fuzzes the styler's number and tidy passes for 60 seconds from a few seed takes: no crash, no
# hang, no sanitizer report, and a tidy never adds words.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(bash "$root/scripts/fuzz-build.sh" "$1" fuzz_text_passes)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$root"/fuzz/corpus/text_passes/* "$work/corpus/"
"$dir/fuzz_text_passes" -max_total_time="${ORV_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
  2> "$work/log" || {
  tail -n 60 "$work/log"
  for crash in "$work"/artifacts/*; do
    [ -e "$crash" ] && { echo "crashing input (base64):"; base64 "$crash" | head -c 4000; echo; }
  done
  exit 1
}
grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$work/log" || true
