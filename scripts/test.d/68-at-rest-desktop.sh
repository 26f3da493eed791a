#!/usr/bin/env bash
# The application signed in and left alone on a private desktop with a sound server and its sink
# (scripts/at-rest-desktop.sh): under 0.5 % of a core in all, and its cue stream corked. A failed
# run gets one more try, listed at the test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
source "$root/scripts/desktop-step.sh"
at_rest() { # the output folder desktop_step gives is not needed
  bash "$root/scripts/at-rest-desktop.sh" "$build" 20
}
desktop_step "the at-rest run" at_rest
