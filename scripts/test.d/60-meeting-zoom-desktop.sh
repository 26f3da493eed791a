#!/usr/bin/env bash
# The meeting road on a private desktop (scripts/meeting-zoom-desktop.sh): a Zoom call prompts,
# is refused without a speech model, and with one records both tracks until the call ends; its
# review sends one prompt to a stand-in agent, and the application then quits cleanly; a quit
# while a second meeting records saves that meeting before the application ends. The
# speech model is the random tiny one the whisper tests wrote into the build folder. Like the
# tests that race real processes, a failed run gets one more try (listed at the test command's
# end); the first one's logs are kept in the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
# Any warning of the GUI toolkit ends the application here (a timer started or a widget touched
# from a worker thread among them), and so fails the road; the test command's ORV_TEST_MODE=1
# makes the state's own main-thread check end it too.
export QT_FATAL_WARNINGS=1
out=""
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
run() {
  out="$(mktemp -d)"
  if bash "$root/scripts/meeting-zoom-desktop.sh" "$build" "$out" \
    "$build/test-models/random-tiny-20-v1.bin" 2>"$out/stderr.log"; then
    rm -rf "$out"
    return 0
  fi
  cat "$out/stderr.log" >&2
  first_failure="$(grep -m1 'FAIL' "$out/stderr.log" || tail -n1 "$out/stderr.log")"
  for log in "$out"/*.log; do echo "== $log" >&2; tail -n 40 "$log" >&2; done
  rm -rf "$out"
  return 1
}
first_failure=""
run || {
  echo "== the meeting road failed once; trying again" >&2
  run
  bash "$root/scripts/second-attempts.sh" note "$(basename "$0")" "$first_failure"
}
