#!/usr/bin/env bash
# Fuzzes the strict JSON decoder with every reply record for 60 seconds: no crash, no sanitizer
# report, and a decode always gives a whole record or an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exec bash "$root/scripts/fuzz-run.sh" "$1" fuzz_strict_json strict_json \
  -max_len=65536 -dict="$root/fuzz/strict_json.dict"
