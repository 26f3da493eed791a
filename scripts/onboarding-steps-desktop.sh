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
pulse="$work/pulse"
mkdir -p "$pulse/runtime" "$pulse/home"
chmod 700 "$pulse/runtime"
HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/runtime" pulseaudio -n --daemonize=no --system=no \
  --exit-idle-time=-1 --disallow-exit --use-pid-file=no --log-target="file:$pulse/pulse.log" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/runtime/native" \
  -L "module-null-sink sink_name=silence" &
pids+=($!)
export PULSE_SERVER="unix:$pulse/runtime/native"
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { echo "no sound server" >&2; cat "$pulse/pulse.log" >&2; exit 1; }

nonblank() { # more than a handful of grey levels in the picture
  local levels
  levels=$(ffmpeg -loglevel error -i "$1" -f rawvideo -pix_fmt gray - | od -An -v -tu1 -w1 |
    sort -u | wc -l)
  [ "$levels" -gt 8 ] || { echo "$1 is blank ($levels grey levels)" >&2; exit 1; }
}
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
