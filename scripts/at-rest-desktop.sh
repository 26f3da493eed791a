#!/usr/bin/env bash
# Starts the real application signed in on a private desktop (X server, window manager,
# accessibility bus, sound server with a sink, local backend), leaves it alone and prints the
# processor time each of its threads used, that of the two services where they run, and the
# state of the application's cue stream on the sound server.
#   at-rest-desktop.sh BUILD_DIR [SECONDS]
# Exits non-zero when the application's threads together use 0.5 % of one core or more, one
# thread of it or of a service 0.5 %, a service 1 %, when its cue stream runs (is not corked), or
# when it loaded the libraries of features it did not use.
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
start_pulse -L "module-null-sink sink_name=speakers rate=44100"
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
# The services this application started: they run on its X display and its sound server (a
# display number is used again by other runs, whose services may still be ending).
services() {
  local p env
  for p in $(pgrep -x 'tarnwick|ambrelle' || true); do
    env=$(tr '\0' '\n' </proc/"$p"/environ 2>/dev/null) || continue
    grep -qx "DISPLAY=$DISPLAY" <<<"$env" && grep -qxF "PULSE_SERVER=$PULSE_SERVER" <<<"$env" &&
      echo "$p"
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
  name=$(cat /proc/"$p"/comm 2>/dev/null) || continue # a service that ended meanwhile
  report=$(join <(sort "$work/before.$p") <(sort "$work/after.$p") |
    awk -v hz="$hz" -v s="$seconds" '{ pct = ($5 - $3) * 100 / hz / s; total += pct;
      if (pct > 0) printf "  %-8s %-16s %6.2f %%\n", $1, $2, pct; if (pct > max) max = pct }
      END { printf "total %.2f %% max %.2f %%\n", total, max }')
  echo "$name ($p), ${seconds} s at rest:"
  echo "$report" | sed '$d'
  echo "  $(echo "$report" | tail -n1)"
  limit=1.0
  [ "$p" != "$app" ] || limit=0.5
  echo "$report" | tail -n1 | awk -v limit="$limit" '{ exit !($2 >= limit || $5 >= 0.5) }' &&
    { echo "FAIL: $name uses too much of a core at rest" >&2; status=1; }
done

# The cue stream ("Dictation cues"), once the application opened it, is corked at rest: a
# stream that runs keeps the sound server and the sound card awake.
cues=$(pactl list sink-inputs 2>/dev/null | awk '
  /^Sink Input #/ { corked = "" }
  /Corked:/ { corked = $2 }
  /media.name = "Dictation cues"/ { print corked }')
echo "cue stream: ${cues:-none}"
case "$cues" in
*no*) echo "FAIL: the cue stream runs at rest" >&2; status=1 ;;
esac

# The libraries of features the start does not use are in modules opened at their first use
# (base/FeatureModule.h): at rest, before any take or document, none of FFmpeg's, pocketsphinx's
# or poppler's is loaded (the calendar's module is, by the start's checks after the window).
loaded=$(grep -oE 'lib(avcodec|avformat|swresample|pocketsphinx|poppler|archive)[^/ ]*\.so' \
  /proc/"$app"/maps 2>/dev/null | sort -u | tr '\n' ' ' || true)
echo "feature libraries at rest: ${loaded:-none}"
[ -z "$loaded" ] || { echo "FAIL: the start loaded the libraries of unused features" >&2; status=1; }
exit "$status"
