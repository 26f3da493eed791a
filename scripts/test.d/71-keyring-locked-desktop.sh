#!/usr/bin/env bash
# The keyring locked under the real application on a private X11 desktop
# (scripts/keyring-locked-desktop.sh): a take pressed while it is locked is pasted and its note
# reaches the backend after the unlock without a restart; a start whose settings name the user
# but whose keyring holds no session says why on the sign-in screen; a sign-in while it is
# locked, then Ctrl+Q, says so before the application ends. A failed run gets one more try,
# listed at the test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
source "$root/scripts/desktop-step.sh"
locked() { bash "$root/scripts/keyring-locked-desktop.sh" "$build" "$1"; }
desktop_step "the locked keyring run" locked
