#!/usr/bin/env bash
# Starts the real application signed in on a private desktop (X server, window manager,
# accessibility bus, sound server, local backend), leaves it alone and prints the processor time
# each of its threads used, and that of the two services where they run.
#   at-rest-desktop.sh BUILD_DIR [SECONDS]
# Exits non-zero when the threads together use 1 % of one core or more, or one thread 0.5 %.
set -euo pipefail
[ -z "${ORV_TRACE:-}" ] || set -x
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "${2:-20}"
fi
build="$2"
seconds="$3"
out="$HOME/shots" # inside the private keyring's throwaway folders
source "$here/desktop-session.sh"
sign_up_ann
keep_session_token
start_pulse
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
fi
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
app="${pids[-1]}"
sleep "${ORV_AT_REST_SETTLE:-10}"
[ -z "${ORV_AT_REST_HOOK:-}" ] || (APP_PID="$app" bash -c "$ORV_AT_REST_HOOK") &

# Clock ticks (utime + stime) of each thread of PID, one "tid name ticks" line each.
ticks() {
  local t
  for t in /proc/"$1"/task/*; do
    # A thread may end while it is read.
    { awk -v tid="${t##*/}" '{ sub(/^[^)]*\) /, ""); print tid, $12 + $13 }' "$t/stat" |
      while read -r tid n; do echo "$tid $(tr ' ' '_' <"$t/comm") $n"; done; } 2>/dev/null || true
  done
}
# The services this application started: they run on its X display.
services() {
  local p
  for p in $(pgrep -x 'tarnwick|ambrelle' || true); do
    tr '\0' '\n' </proc/"$p"/environ 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$p"
  done
  return 0
}
watched=("$app" $(services))
for p in "${watched[@]}"; do ticks "$p" >"$work/before.$p"; done
sleep "$seconds"
hz=$(getconf CLK_TCK)
status=0
for p in "${watched[@]}"; do
  ticks "$p" >"$work/after.$p"
  name=$(cat /proc/"$p"/comm)
  report=$(join <(sort "$work/before.$p") <(sort "$work/after.$p") |
    awk -v hz="$hz" -v s="$seconds" '{ pct = ($5 - $3) * 100 / hz / s; total += pct;
      if (pct > 0) printf "  %-8s %-16s %6.2f %%\n", $1, $2, pct; if (pct > max) max = pct }
      END { printf "total %.2f %% max %.2f %%\n", total, max }')
  echo "$name ($p), ${seconds} s at rest:"
  echo "$report" | sed '$d'
  echo "  $(echo "$report" | tail -n1)"
  echo "$report" | tail -n1 | awk '{ exit !($2 >= 1.0 || $5 >= 0.5) }' && status=1
done
exit "$status"
