#!/usr/bin/env bash
# A signed-in start whose kept meeting and recording name a FIFO and a link to a device as their
# tracks (scripts/kept-tracks-desktop.sh): the window shows, both are offered for removal, a
# second start is answered and SIGTERM ends it. A failed run gets one more try, listed at the
# test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
source "$root/scripts/desktop-step.sh"
kept() { bash "$root/scripts/kept-tracks-desktop.sh" "$build" "$1"; }
desktop_step "the kept tracks run" kept
