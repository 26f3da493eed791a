#!/usr/bin/env bash
# Takes in a row through the real application on a private X11 desktop, into an xterm started
# as a user starts it (no options: it pastes PRIMARY on Shift+Insert, and binds no Ctrl+V nor
# Ctrl+Shift+V):
#   1. a take, pasted, whose press comes while the keyring does not answer (its daemon stopped):
#      the press must not be taken for a signed-out one;
#   2. the dictation key pressed again while the first take's pasted moment is still up: the
#      first take's card gives way and a second take records, and is pasted after the first;
#   3. pairs of takes, the second pressed 50, 150, 400 and 1,000 ms after the first's release
#      while the first is still being transcribed: each starts at once, and the texts reach the
#      terminal whole, once each, in the order said.
#   takes-in-a-row-desktop.sh BUILD_DIR OUT
# The account is signed in with its e-mail confirmed, the dictation key is Right Ctrl (pressed by
# key code through XTest) and the microphone plays espeak-ng speech; no Whisper model is
# installed, so the basic recogniser writes the spoken sentence each time. No window manager
# runs: the focus follows the pointer, which is over the terminal.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  build_dir="$(realpath "$1")"
  export ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-600}"
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$build_dir" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"

spoken_microphone "Please send the report to the whole team before Friday."
accessibility_on
signed_in_ann

typed="$work/typed.txt"
: >"$typed"
xterm -e sh -c "stty -icanon -echo; cat >> '$typed'" &
pids+=($!)


start_app
log_reaches "Global hot keys on" 1 20 || fail "no hot keys"
terminal=$(xdotool search --class XTerm | head -n1)
[ -n "$terminal" ] || fail "no terminal window"
# The application's window opened over the terminal: the terminal goes back on top, and the
# pointer over it gives it the focus.
xdotool windowraise "$terminal"
xdotool mousemove 100 60
sleep 0.5

quick="quick dictation"
keyring="${ORV_KEYRING_PID:-}" # with-private-keyring.sh's daemon
[ -n "$keyring" ] || fail "no keyring daemon to stall"
# The keyring answers nothing until the take has started (the press is weighed on the answer the
# application read at launch).
kill -STOP "$keyring"
# On a loaded machine a first press may go unseen: it is let go and pressed again, up to 3 times,
# each repeat noted in the test command's list of second tries; the keyring answers again then.
for press in 1 2 3; do
  right_ctrl down
  log_reaches "$quick" 1 10 && break
  right_ctrl up
  kill -CONT "$keyring"
  bash "$here/second-attempts.sh" note "$(basename "$0")" \
    "press $press of the dictation key started no take within 10 s"
  sleep 1
done
log_reaches "$quick" 1 1 || fail "the dictation key did not start a take"
kill -CONT "$keyring"
grep -q "The keyring has not answered yet" "$work/app.log" ||
  fail "the first press did not meet the stalled keyring"
sleep 2
right_ctrl up
log_reaches "\[AutoPaste\] Posted" 1 120 || fail "the first take was not pasted"
# The first take's pasted moment is up (its card closes about a second later): press again.
right_ctrl down
log_reaches "$quick" 2 5 || fail "a press while the first take's card was up started no take"
# On a loaded machine the card may have closed by itself before the press arrived.
if grep -q "A new take ends the last one's card" "$work/app.log"; then
  echo "the first take's card gave way to the second take"
else
  awk -v q="$quick" '/Take closed/ { closed = 1 } index($0, q) { n++; if (n == 2) exit !closed }' \
    "$work/app.log" || fail "the card was up and did not give way"
  echo "the first take's card had closed before the press"
fi
sleep 2
first=$(cat "$typed") # the second take is still recording
right_ctrl up
log_reaches "\[AutoPaste\] Posted" 2 120 || fail "the second take was not pasted"
grep -q "Posted Shift+Insert to the focused xterm" "$work/app.log" ||
  fail "the xterm was not pasted into by Shift+Insert"
# The two takes reach the terminal in order, one space apart (the speech plays in a loop, so
# what each take heard differs).
for _ in $(seq 1 100); do
  [ "$(wc -c <"$typed")" -gt "$(printf %s "$first" | wc -c)" ] && break
  sleep 0.1
done
both=$(cat "$typed")
[ -n "$first" ] || fail "the first take did not reach the terminal"
case "$both" in
  "$first "[!\ ]*) ;;
  *) fail "the terminal holds '$both' after '$first'" ;;
esac
! grep -q "$(printf '\026')" "$typed" || fail "the terminal was sent Ctrl+V"
echo "two takes in a row reached the xterm"

# Pairs of takes pressed as a person makes them: the next press GAP seconds after the last
# release, while the last take is still being transcribed. Each press starts a take at once, and
# every text reaches the terminal whole, once, in the order said: the terminal holds the takes'
# notes (the backend's, in the order they were made) one space apart. TAKES_IN_A_ROW_GAPS gives
# other gaps (20 pairs 150 ms apart: "$(printf '0.15 %.0s' $(seq 20))").
gaps="${TAKES_IN_A_ROW_GAPS:-0.05 0.15 0.4 1.0}"
takes_before=$(log_count "$quick")
pasted_before=$(log_count "\[AutoPaste\] Posted")
notes() { sqlite3 "$work/db.sqlite3" "SELECT count(*) FROM notes"; }
for _ in $(seq 1 300); do # the notes of the takes so far are in
  [ "$(notes)" -ge "$takes_before" ] && break
  sleep 0.1
done
notes_before=$(notes)
typed_before=$(wc -c <"$typed")
made=0
for gap in $gaps; do
  for half in 1 2; do
    right_ctrl down
    made=$((made + 1))
    log_reaches "$quick" $((takes_before + made)) 10 ||
      fail "a press $gap s after a release started no take (take $made of the pairs)"
    sleep 1.5
    right_ctrl up
    [ "$half" = 2 ] || sleep "$gap"
  done
  sleep 1
done
log_reaches "\[AutoPaste\] Posted" $((pasted_before + made)) 240 ||
  fail "$(($(log_count "\[AutoPaste\] Posted") - pasted_before)) of $made takes in pairs were pasted"
for _ in $(seq 1 300); do
  [ "$(notes)" -ge $((notes_before + made)) ] && break
  sleep 0.1
done
sqlite3 "$work/db.sqlite3" "SELECT id, created_at, coalesce(enhanced_text, transcript) FROM notes \
  ORDER BY id" >"$out/notes.txt"
said=$(sqlite3 "$work/db.sqlite3" "SELECT coalesce(enhanced_text, transcript) FROM notes \
  ORDER BY id LIMIT $made OFFSET $notes_before" | paste -sd ' ')
for _ in $(seq 1 100); do # the last paste on its way through the terminal
  got=$(tail -c +$((typed_before + 1)) "$typed")
  [ "$got" = " $said" ] && break
  sleep 0.1
done
[ "$got" = " $said" ] ||
  fail "the terminal holds '$got' where the $made takes said ' $said' ($notes_before notes before)"
! grep -q "$(printf '\026')" "$typed" || fail "the terminal was sent Ctrl+V"
grep -q "The take finishes behind the new one" "$work/app.log" ||
  echo "(no press came while a take was still being made)"
echo "$made takes in pairs $(echo "$gaps" | tr ' ' ',') s apart reached the xterm whole and in order"
cp "$work/app.log" "$out/app.log"
