#!/usr/bin/env bash
# The keyring locked while the real application runs on a private X11 desktop, signed in:
#   0. a start while it is locked shows the sign-in screen with the reason, and the session is
#      restored by itself once it opens;
#   1. a take pressed while the keyring is locked is made and pasted into an xterm; its note
#      reaches the backend once the keyring is unlocked, without a restart; one whose note is
#      still unsealed at a quit keeps its audio for the next start;
#   2. a start that finds the settings naming the user but no session in the keyring shows the
#      sign-in screen with the reason; a sign-in made there while the keyring is locked, then
#      Ctrl+Q: the application says the sign-in is not saved before it ends; the next start says
#      why it asks again, and a sign-in held while locked is stored once the keyring opens.
#   keyring-locked-desktop.sh BUILD_DIR OUT
# The dictation key is Right Ctrl (pressed by key code through XTest) and the microphone plays
# espeak-ng speech; no Whisper model is installed, so the basic recogniser writes the spoken
# sentence. No window manager runs: the focus follows the pointer.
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
keyring() { "$build/app/backend/orv_keyring_control" "$1"; }

spoken_microphone "Please send the report to the whole team before Friday."
accessibility_on
signed_in_ann

typed="$work/typed.txt"
: >"$typed"
xterm -e sh -c "stty -icanon -echo; cat >> '$typed'" &
pids+=($!)

notes() { sqlite3 "$work/db.sqlite3" "SELECT count(*) FROM notes"; }

# 0. A start while the keyring is locked: the sign-in screen says why, and the session comes back
# by itself once the keyring opens.
keyring lock
start_app
log_reaches "The keyring is locked: the session is restored once it opens" 1 20 ||
  fail "the start while locked did not wait for the keyring"
shot 00-locked-start
keyring unlock
log_reaches "The keyring is open: the session is restored" 1 30 ||
  fail "the session did not come back once the keyring opened"
echo "a start while locked waited for the keyring and restored the session once it opened"

# 1. A take while the keyring is locked.
log_reaches "Global hot keys on" 1 20 || fail "no hot keys"
terminal=$(xdotool search --class XTerm | head -n1)
[ -n "$terminal" ] || fail "no terminal window"
xdotool windowraise "$terminal"
xdotool mousemove 100 60
sleep 0.5
keyring lock
quick="quick dictation"
# On a loaded machine a first press may go unseen: it is let go and pressed again, up to 3 times.
for press in 1 2 3; do
  right_ctrl down
  log_reaches "$quick" 1 10 && break
  right_ctrl up
  bash "$here/second-attempts.sh" note "$(basename "$0")" \
    "press $press of the dictation key started no take within 10 s"
  sleep 1
done
log_reaches "$quick" 1 1 || fail "a press while the keyring is locked started no take"
grep -q "The keyring is locked; the take is made" "$work/app.log" ||
  fail "the press did not meet the locked keyring"
sleep 2
right_ctrl up
log_reaches "\[AutoPaste\] Posted" 1 120 || fail "the take made while locked was not pasted"
for _ in $(seq 1 100); do [ -s "$typed" ] && break; sleep 0.1; done
[ -s "$typed" ] || fail "the take did not reach the terminal"
log_reaches "waits for the backend: The keyring is locked" 1 30 ||
  fail "the take's note does not wait for the keyring"
[ "$(notes)" = 0 ] || fail "a note reached the backend while the keyring was locked"
echo "a take while the keyring is locked was pasted; its note waits for the keyring"
keyring unlock
unlocked=$(date +%s)
for _ in $(seq 1 300); do
  [ "$(notes)" -ge 1 ] && break
  sleep 0.1
done
[ "$(notes)" = 1 ] || fail "the note did not reach the backend within 30 s of the unlock"
echo "its note reached the backend $(($(date +%s) - unlocked)) s after the unlock"
cp "$work/app.log" "$out/app-1.log"

# 2. The session gone from the keyring while the settings still name Ann: the sign-in screen says
# why. (The application is quit first, by Ctrl+Q: with no sign-in held it asks nothing.)
app_ends() { # the application started last ends by itself, with status 0, within 30 s
  local app="${pids[-1]}" status=0
  for _ in $(seq 1 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the application did not end after the quit"
  wait "$app" || status=$?
  [ "$status" = 0 ] || fail "the application ended with status $status"
}
# A second take while locked, then Ctrl+Q before the unlock: its note could not be sealed, so
# its audio is kept for the next start with the recordings.
keyring lock
xdotool windowraise "$terminal"
xdotool mousemove 100 60
sleep 0.5
right_ctrl down
log_reaches "$quick" 2 10 || fail "the second press while locked started no take"
sleep 2
right_ctrl up
log_reaches "\[AutoPaste\] Posted" 2 120 || fail "the second take made while locked was not pasted"
log_reaches "waits for the backend: The keyring is locked" 2 30 ||
  fail "the second take's note does not wait for the keyring"
xdotool mousemove 700 500 windowfocus "$window" key ctrl+q
app_ends
grep -q "Quit asked while the sign-in waits" "$work/app.log" &&
  fail "a quit with no sign-in held asked about it"
grep -q "kept as recordings for the next start" "$work/app.log" ||
  fail "the quit did not keep the unsealed take's audio"
[ -n "$(find "$HOME" -path "*Unfinished*" -name recording.m4a | head -n1)" ] ||
  fail "no kept recording for the unsealed take"
echo "a quit while locked kept the unsealed take's audio for the next start"
keyring unlock
secret-tool clear service com.orvindle.mac account authToken
reason="The settings name a signed-in user but no session is stored"
start_app
log_reaches "$reason" 1 20 || fail "the start did not say why it asks for a sign-in"
shot 01-sign-in-says-why
# Signed in there while the keyring is locked (the e-mail address is filled in): kept in memory.
keyring lock
xdotool mousemove 991 594 click 1 sleep 0.3 type --delay 20 "$password"
sleep 0.5
xdotool mousemove 1231 682 click 1
log_reaches "it is kept in memory only, until the keyring unlocks" 1 30 ||
  fail "the sign-in while locked was not kept in memory"
log_reaches "Global hot keys on" 1 20 || fail "no hot keys after the sign-in"
# Ctrl+Q before the unlock says so before the application ends; Return is its "Quit Anyway".
xdotool mousemove 700 500 windowfocus "$window" key ctrl+q
log_reaches "Quit asked while the sign-in waits in memory for the keyring" 1 10 ||
  fail "Ctrl+Q did not say that the sign-in is not saved"
sleep 1
shot 02-quit-says-sign-in-is-not-saved
xdotool key Return
app_ends
echo "Ctrl+Q with the sign-in held in memory said so before the application ended"
cp "$work/app.log" "$out/app-2.log"
# Unlocked, started again: the sign-in screen says why once more.
keyring unlock
start_app
log_reaches "$reason" 1 20 || fail "the start after the lost sign-in did not say why"
shot 03-sign-in-says-why-again
echo "the next start asks for the sign-in and says why"
# Signed in while locked once more, then unlocked while the application runs: the sign-in is in
# the keyring within seconds, with no call of the application needed for it.
keyring lock
xdotool mousemove 991 594 click 1 sleep 0.3 type --delay 20 "$password"
sleep 0.5
xdotool mousemove 1231 682 click 1
log_reaches "it is kept in memory only, until the keyring unlocks" 1 30 ||
  fail "the second sign-in while locked was not kept in memory"
keyring unlock
log_reaches "The session token held in memory is now stored in the keyring" 1 20 ||
  fail "the held sign-in was not stored once the keyring opened"
[ -n "$(secret-tool lookup service com.orvindle.mac account authToken || true)" ] ||
  fail "the keyring holds no session token after the unlock"
echo "a sign-in held while locked is in the keyring once it opens"
cp "$work/app.log" "$out/app-3.log"
