#!/usr/bin/env bash
# Opens every screen of the real application the way a user does, signed in, on a private X
# server with a private sound server and a local backend with one note; writes one screenshot
# per screen to OUT, each checked not to be blank. The microphone is a pipe source that
# espeak-ng's speech is played into at the clock's pace.
#   screens-desktop.sh BUILD_DIR OUT
# Settings (Ctrl+,) and each row of its section selector, the Plug-ins page's Calendar switch,
# the Connected apps row of the sidebar, the note screen and its calendar button, "New
# Recording" (Ctrl+R) and "Stop Recording" (Ctrl+.). The clicks are placed for the window the
# application opens on this 1400 x 950 screen.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  export ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-240}"
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"

# A private sound server whose default source is spoken text at the clock's pace: the recording
# has a microphone.
spoken_microphone "Lunch with Sam tomorrow at noon to plan the launch."

sign_up_ann
add_note "Plans" "Lunch with Sam tomorrow at noon to plan the launch."
keep_session_token

screen_shot() {
  sleep "${2:-1}"
  shot "$1"
  nonblank "$out/$1.png"
  echo "$1"
}
click() { xdotool mousemove "$1" "$2" click 1; }

start_app
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window: ${WIDTH}x${HEIGHT} at $X,$Y"
# Where the shell puts things in its first window on this screen (1316 x 900, in window
# coordinates): the sidebar's rows, 48 apart from Insights down, and the settings selector's
# pills, all eleven in view.
at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
sidebar_row() { at 156 $((184 + $1 * 48)); }
selector_y=218
# The e-mail verification card of the new account is put away with its close button.
xdotool mousemove 903 60 click 1
screen_shot 00-start 2

xdotool key --window "$window" ctrl+comma
screen_shot 01-settings-general
n=2
for pill in keyboard:428 styles:506 apps:567 your-words:648 formatting:750 plugins:837 \
  appearance:928 account:1022 notifications:1117 help:1201; do
  at "${pill#*:}" "$selector_y"
  screen_shot "$(printf '%02d' $n)-settings-${pill%%:*}" 1.2
  if [ "${pill%%:*}" = plugins ]; then
    # Its Calendar switch turns the calendar plug-in on: the recording and the note offer events.
    at 1232 479
    screen_shot "$(printf '%02d' $n)-settings-plugins-calendar-on" 1.2
  fi
  n=$((n + 1))
done

# The sidebar's Connected apps row (the fifth), then its Contacts row into the Plug-ins page.
sidebar_row 4
screen_shot 12-connected-apps 1.5

# The notes library and its note's screen.
xdotool key --window "$window" ctrl+3
screen_shot 13-notes 1.5
at 700 293
screen_shot 14-note 1.5
# Its calendar button: the sheet of the note's events, or the alert that none were found.
at 484 138
screen_shot 15-note-calendar 4
xdotool key Escape
sleep 0.5
xdotool windowfocus "$window" 2>/dev/null || true

# New Recording (Ctrl+R) on the tone, then Stop Recording (Ctrl+.).
xdotool key --window "$window" ctrl+r
screen_shot 16-new-recording 3
xdotool key --window "$window" ctrl+period
screen_shot 17-recording-stopped 2
sleep 75
screen_shot 18-recording-finished 1
echo "pulse source outputs seen during the recording:"; pactl list short source-outputs || true
echo "look at $out: each settings picture shows its section highlighted and its page; 12 the"
echo "connected apps page; 14 the note screen, 15 its calendar button's answer; 16 the"
echo "full-screen recording counting; 17/18 its processing and finished faces"
tail -n 30 "$work/app.log" || true
