#!/usr/bin/env bash
# Takes in a row into an xterm started without options, through the real application on a
# private X11 desktop (scripts/takes-in-a-row-desktop.sh): a press while the last take's card is
# up starts the next take, pairs of takes pressed 50 ms to 1 s apart reach the xterm whole and in
# order, and the xterm gets each take by Shift+Insert. Like the other runs that race real processes, a failed run gets one more
# try; the first one's logs are shown.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
out=""
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
run() {
  out="$(mktemp -d)"
  if bash "$root/scripts/takes-in-a-row-desktop.sh" "$build" "$out" 2>"$out/stderr.log"; then
    rm -rf "$out"
    return 0
  fi
  cat "$out/stderr.log" >&2
  for log in "$out"/*.log; do echo "== $log" >&2; tail -n 40 "$log" >&2; done
  rm -rf "$out"
  return 1
}
run || { echo "== the takes-in-a-row run failed once; trying again" >&2; run; }
