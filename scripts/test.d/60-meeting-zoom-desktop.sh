#!/usr/bin/env bash
# The meeting road on a private desktop (scripts/meeting-zoom-desktop.sh): a Zoom call prompts,
# is refused without a speech model, and with one records both tracks until the call ends; its
# review sends one prompt to a stand-in agent, and the application then quits cleanly; a quit
# while a second meeting records saves that meeting before the application ends. The
# speech model is the random tiny one the whisper tests wrote into the build folder. A failed run
# gets one more try, listed at the test command's end (scripts/desktop-step.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
# Any warning of the GUI toolkit ends the application here (a timer started or a widget touched
# from a worker thread among them), and so fails the road; the test command's ORV_TEST_MODE=1
# makes the state's own main-thread check end it too.
export QT_FATAL_WARNINGS=1
source "$root/scripts/desktop-step.sh"
road() {
  bash "$root/scripts/meeting-zoom-desktop.sh" "$build" "$1" "$build/test-models/random-tiny-20-v1.bin"
}
desktop_step "the meeting road" road
