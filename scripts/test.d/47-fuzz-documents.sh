#!/usr/bin/env bash
# Fuzzes the document readers of dropped style samples (PDF text, Word and OpenDocument XML out
# of their zip, HTML, RTF, the zip reader) and the import of a WhatsApp export archive for 20
# seconds each: no crash, no hang, no sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export ORV_FUZZ_SECONDS="${ORV_FUZZ_SECONDS:-20}"
bash "$root/scripts/fuzz-run.sh" "$1" fuzz_documents documents -max_len=65536
bash "$root/scripts/fuzz-run.sh" "$1" fuzz_whatsapp_archive whatsapp_archive -max_len=65536
