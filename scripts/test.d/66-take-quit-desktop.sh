#!/usr/bin/env bash
# Quits at moments of a take through the real application on a private desktop
# (scripts/take-quit-desktop.sh), each twice: the main window closed, a take pasted and a second
# start that shows the window again, then SIGTERM; Ctrl+Q in the window while a take records;
# SIGTERM a second after a take was pasted. Each must end with status 0, and a pasted take must
# be in the backend's notes table. A failed run gets one more try, listed at the test command's
# end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
export QT_FATAL_WARNINGS=1
source "$root/scripts/desktop-step.sh"
quits() {
  env -u ORV_TEST_MODEL bash "$root/scripts/take-quit-desktop.sh" "$build" "$1" \
    reopen ctrlq pasted:1 reopen ctrlq
}
desktop_step "the take quit run" quits
