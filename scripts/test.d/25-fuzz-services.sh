#!/usr/bin/env bash
# Fuzzes what reaches the services and the backend from outside for 20 seconds each: the service
# socket's frames and the agent launcher's dispatch of their calls, the settings file at start,
# and the readers of language-model answers. No crash, no hang, no sanitizer report; one reply
# per call, an unread settings file kept as it was, no action without its title.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export ORV_FUZZ_SECONDS="${ORV_FUZZ_SECONDS:-20}"
bash "$root/scripts/fuzz-run.sh" "$1" fuzz_ipc_frame ipc_frame -max_len=65536
bash "$root/scripts/fuzz-run.sh" "$1" fuzz_settings_store settings_store -max_len=16384
bash "$root/scripts/fuzz-run.sh" "$1" fuzz_model_answers model_answers -max_len=65536
