#!/usr/bin/env bash
# Quits at moments of a take through the real application on a private desktop
# (scripts/take-quit-desktop.sh). Twice each: the main window closed, a take pasted and a second
# start that shows the window again, then SIGTERM; Ctrl+Q in the window while a take records;
# SIGTERM right after a take's release. Once each: SIGTERM a second after a take was pasted; a
# cancelled take brought back by its undo and pasted from the review card; a new take within a
# cancelled one's undo window; Ctrl+Q with the backend stopped. Each must end with status 0, and
# every take (the quit ones at the latest after the next start) must be in the backend's notes
# table. Like the tests that race real processes, a failed run gets one more try; the first
# one's logs are kept in the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
export QT_FATAL_WARNINGS=1
out=""
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
run() {
  out="$(mktemp -d)"
  if env -u ORV_TEST_MODEL bash "$root/scripts/take-quit-desktop.sh" "$build" "$out" \
    reopen ctrlq released pasted:1 undo cancel-new offline reopen ctrlq released \
    2>"$out/stderr.log" >"$out/stdout.log"; then
    cat "$out/stdout.log"
    rm -rf "$out"
    return 0
  fi
  cat "$out/stdout.log" "$out/stderr.log" >&2
  for log in "$out"/*.log; do echo "== $log" >&2; tail -n 40 "$log" >&2; done
  rm -rf "$out"
  return 1
}
run || { echo "== the take quit run failed once; trying again" >&2; run; }
