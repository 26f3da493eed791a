#!/usr/bin/env bash
# Crash survival on a private desktop (scripts/crash-desktop.sh): a meeting and a full-screen
# recording each killed with SIGKILL five seconds after its start (marked, its tracks decoded to
# the time it ran within 2 s, nothing offered to another account, offered and made into a note
# at the account's next start), a meeting killed in its first second (too short for a note:
# offered for removal and removed), quits in a meeting's first and third seconds (stopped, and
# finished or kept) and, twice, a quit while a killed meeting is on offer just after a second
# start asked for the window (status 0, still kept, and offered and made at the start after).
# The script's longer moments go through the same writing, marking and offering. The speech
# model is the random tiny one the whisper tests wrote into the build folder. A failed run gets
# one more try, listed at the test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
# As in the meeting road: any warning of the GUI toolkit ends the application, and so the run.
export QT_FATAL_WARNINGS=1
source "$root/scripts/desktop-step.sh"
crashes() {
  bash "$root/scripts/crash-desktop.sh" "$build" "$1" "$build/test-models/random-tiny-20-v1.bin" \
    meeting:5 recording:5 meeting:1 quit:1 offer:3 quit:3 offer:3
}
desktop_step "the crash run" crashes
