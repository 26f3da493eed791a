# Sourced by the desktop steps of scripts/test.d. `desktop_step WHAT COMMAND...` runs COMMAND
# with a fresh output folder as its last argument (its standard output and error kept there as
# stdout.log and stderr.log). A run that fails shows what it wrote and its logs' ends, and runs
# once more, as the tests that race real processes do; a pass at the second run is noted in the
# test command's list of second tries ($ORV_SECOND_ATTEMPTS) with the first run's failure.
desktop_out=""
trap '[ -z "$desktop_out" ] || rm -rf "$desktop_out"' EXIT

# One run; sets desktop_failure to its first "FAIL" line (or its last line) when it fails.
desktop_attempt() {
  local status=0 log
  desktop_out="$(mktemp -d)"
  "$@" "$desktop_out" >"$desktop_out/stdout.log" 2>"$desktop_out/stderr.log" || status=$?
  if [ "$status" -eq 0 ]; then
    cat "$desktop_out/stdout.log"
    rm -rf "$desktop_out"
    desktop_out=""
    return 0
  fi
  cat "$desktop_out/stdout.log" "$desktop_out/stderr.log" >&2
  desktop_failure="$(grep -m1 'FAIL' "$desktop_out/stderr.log" ||
    tail -n1 "$desktop_out/stderr.log")"
  [ -n "$desktop_failure" ] || desktop_failure="status $status"
  for log in "$desktop_out"/*.log; do
    case "$log" in */stdout.log | */stderr.log) continue ;; esac
    echo "== $log" >&2
    tail -n 40 "$log" >&2
  done
  rm -rf "$desktop_out"
  desktop_out=""
  return 1
}

desktop_step() {
  local what="$1" first
  shift
  desktop_attempt "$@" && return 0
  first="$desktop_failure"
  echo "== $what failed once; trying again" >&2
  desktop_attempt "$@" || return 1
  bash "$(dirname "${BASH_SOURCE[0]}")/second-attempts.sh" note "$(basename "$0")" "$first"
}
