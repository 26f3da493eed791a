#!/usr/bin/env bash
# Walks the onboarding's steps in the real application, signed out, on a private X server with
# a private PulseAudio server and a fresh local backend: checks that the microphone shows
# "Allowed" at once, presses Continue (XTest) through every step to the sign-up screen and Back
# once, and writes one screenshot per step to OUT, each checked not to be blank.
# Usage: bash scripts/onboarding-steps-desktop.sh BUILD_DIR OUT
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"

# A private sound server with one silent source, so the microphone is there and allowed.
start_pulse -L "module-null-sink sink_name=silence"
pactl info >/dev/null || { echo "no sound server" >&2; cat "$pulse/pulse.log" >&2; exit 1; }

step_shot() {
  sleep 0.8
  shot "$1"
  nonblank "$out/$1.png"
  echo "$1"
}

start_app
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window: ${WIDTH}x${HEIGHT} at $X,$Y"
onboarding_footer

step_shot 00-perms
steps=(placement dictate app style meeting after speed streak account)
i=1
for name in "${steps[@]}"; do
  xdotool mousemove "$continue_x" "$buttons_y" click 1
  step_shot "$(printf '%02d' $i)-$name"
  i=$((i + 1))
done
xdotool key Escape # the sign-up screen's own back
step_shot 10-back-to-streak
echo "look at $out: 00-perms shows \"Allow two things to get started\" with Microphone \"Allowed\","
echo "each later picture its step's title, 09-account the sign-up screen, 10 the streak step again"
