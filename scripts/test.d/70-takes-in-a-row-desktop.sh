#!/usr/bin/env bash
# Takes in a row into an xterm started without options, through the real application on a
# private X11 desktop (scripts/takes-in-a-row-desktop.sh): a first press while the keyring does
# not answer starts its take, a press while the last take's card is up starts the next take, pairs of takes pressed 50 ms to 1 s apart reach the xterm whole and in
# order, and the xterm gets each take by Shift+Insert. A failed run gets one more try, listed at
# the test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
source "$root/scripts/desktop-step.sh"
takes() { bash "$root/scripts/takes-in-a-row-desktop.sh" "$build" "$1"; }
desktop_step "the takes-in-a-row run" takes
