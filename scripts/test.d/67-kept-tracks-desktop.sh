#!/usr/bin/env bash
# A signed-in start whose kept meeting and recording name a FIFO and a link to a device as their
# tracks (scripts/kept-tracks-desktop.sh): the window shows, both are offered for removal, a
# second start is answered and SIGTERM ends it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
bash "$root/scripts/kept-tracks-desktop.sh" "$build" "$out"
