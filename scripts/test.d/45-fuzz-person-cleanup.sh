#!/usr/bin/env bash
# Fuzzes the person style clean-up and the body of a dictation for 60 seconds from a few seed
# replies (ill-formed text, combining marks, emoji runs and long runs of line feeds come from the
# fuzzer): no crash, no hang, no sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exec bash "$root/scripts/fuzz-run.sh" "$1" fuzz_person_cleanup person_cleanup -max_len=4096
