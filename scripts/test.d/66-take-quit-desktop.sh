#!/usr/bin/env bash
# Quits at moments of a take through the real application on a private desktop
# (scripts/take-quit-desktop.sh). Twice each: the main window closed, a take pasted and a second
# start that shows the window again, then SIGTERM; Ctrl+Q in the window while a take records;
# SIGTERM right after a take's release. Once each: SIGTERM a second after a take was pasted; a
# cancelled take brought back by its undo and pasted from the review card; a new take within a
# cancelled one's undo window; Ctrl+Q with the backend stopped; SIGTERM and SIGHUP 5 ms apart
# while a take records (its audio must be kept). Each must end with status 0, and
# every take (the quit ones at the latest after the next start) must be in the backend's notes
# table. A failed run gets one more try, listed at the test command's end
# (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
export QT_FATAL_WARNINGS=1
source "$root/scripts/desktop-step.sh"
quits() {
  env -u ORV_TEST_MODEL bash "$root/scripts/take-quit-desktop.sh" "$build" "$1" \
    reopen ctrlq released pasted:1 undo cancel-new offline reopen ctrlq released twice
}
desktop_step "the take quit run" quits
