#!/usr/bin/env bash
# Crash survival on a private desktop (scripts/crash-desktop.sh): a meeting and a full-screen
# recording each killed with SIGKILL five seconds after its start (marked, its tracks decoded to
# the time it ran within 2 s, nothing offered to another account, offered and made into a note
# at the account's next start), a meeting killed in its first second (too short for a note:
# offered for removal and removed), quits in a meeting's first and third seconds (stopped, and
# finished or kept) and, twice, a quit while a killed meeting is on offer just after a second
# start asked for the window (status 0, still kept, and offered and made at the start after).
# The script's longer moments go through the same writing, marking and offering. The speech
# model is the random tiny one the whisper tests wrote into the build folder. Like the tests
# that race real processes, a failed run gets one more try (listed at the test command's end);
# the first one's logs are kept in the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
# As in the meeting road: any warning of the GUI toolkit ends the application, and so the run.
export QT_FATAL_WARNINGS=1
out=""
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
run() {
  out="$(mktemp -d)"
  if bash "$root/scripts/crash-desktop.sh" "$build" "$out" \
    "$build/test-models/random-tiny-20-v1.bin" meeting:5 recording:5 meeting:1 quit:1 offer:3 \
    quit:3 offer:3 2>"$out/stderr.log"; then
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
  echo "== the crash run failed once; trying again" >&2
  run
  bash "$root/scripts/second-attempts.sh" note "$(basename "$0")" "$first_failure"
}
