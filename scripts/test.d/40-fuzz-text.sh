#!/usr/bin/env bash
# Fuzzes the styler's number and tidy passes for 60 seconds from a few seed takes: no crash, no
# hang, no sanitizer report, and a tidy never adds words.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exec bash "$root/scripts/fuzz-run.sh" "$1" fuzz_text_passes text_passes -max_len=4096 -len_control=0
