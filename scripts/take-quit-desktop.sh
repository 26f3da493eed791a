#!/usr/bin/env bash
# Takes through the real application on a private desktop, each quit (SIGTERM, as the desktop
# session's end does) at one moment of it; every quit must end the application with status 0.
#   take-quit-desktop.sh BUILD_DIR OUT [MOMENT...]
# MOMENT is one of
#   recording      while the dictation key is held and the panel records;
#   released       at once after the key's release, as a logout right after a take does;
#   processing     just after the key's release, while the take is transcribed;
#   pasted[:S]     S seconds (default 1) after the take was pasted into the terminal;
#   reopen         the main window closed first (as Alt+F4 does), the take pasted, then a second
#                  start of the application, which shows the window again; any reopen moment
#                  runs the whole desktop under a window manager (openbox), whose active window
#                  the application follows;
#   ctrlq          not SIGTERM but Ctrl+Q in the main window, while the take records;
#   twice          SIGTERM and, 5 ms later, SIGHUP while the take records, as a logout may send
#                  them: the second request waits until the take's audio is kept (its note, or
#                  its recording kept for the next start);
#   offline        as ctrlq, with the backend stopped just before the quit and started again
#                  (same database, another port) once the application has ended: the note waits
#                  in the outbox, and the next start must send it;
#   undo           a take opened by a double tap, cancelled by the pill's ✕ and brought back by
#                  its ↺ within the 2 s window: the sentence is on the review card, and a tap of
#                  the key pastes it; then SIGTERM;
#   cancel-new     the same take cancelled, then a new take held within the window: it records
#                  a file of its own beside the cancelled one's and is pasted; then SIGTERM.
# A take quit while it records or is transcribed is finished into a note, not pasted: the
# application's log says so, and the note is in the backend's notes table by the end of the run
# or once the next start (made for it) has sent it.
# Default: recording processing pasted:0.1 pasted:0.3 pasted:0.6 pasted:0.9 pasted:1 pasted:1.2
# pasted:2.
# The account is signed in with its e-mail confirmed, the dictation key is Right Ctrl (pressed by
# key code through XTest) and the microphone plays espeak-ng speech. No Whisper model is
# installed, so the takes go to the basic recogniser, which writes the spoken sentence and so
# pastes text every time; ORV_TEST_MODEL names a Whisper model file to install instead (the
# random tiny model of a test build yields no text, so its takes are rarely pasted). The take
# goes into an xterm under the pointer (no window manager: the focus follows the pointer, and no
# front application is known, so the paste is Ctrl+V), which pastes the CLIPBOARD on Ctrl+V and
# Ctrl+Shift+V alike. A take pasted a second or more before its quit must be in the backend's
# notes table by the end of its run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  build_dir="$(realpath "$1")"
  if [ -n "${ORV_TEST_MODEL:-}" ]; then
    [ -f "$ORV_TEST_MODEL" ] || { echo "no model file at $ORV_TEST_MODEL" >&2; exit 1; }
    export ORV_TEST_MODEL="$(realpath "$ORV_TEST_MODEL")"
  fi
  export ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-600}"
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$build_dir" "$(realpath -m "$2")" \
    "${@:3}"
fi
build="$2"
out="$3"
shift 3
moments=("$@")
[ ${#moments[@]} -gt 0 ] ||
  moments=(recording processing pasted:0.1 pasted:0.3 pasted:0.6 pasted:0.9 pasted:1 pasted:1.2
    pasted:2)
source "$here/desktop-session.sh"
backend=""
for pid in "${pids[@]}"; do
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "orvindle-server" && backend="$pid"
done
# The backend again on the same database and at the same address, as a user's backend comes
# back: the waiting notes belong to that server, and one at another address is another server.
restart_backend() {
  local port="${url##*:}"
  port="${port%%/*}"
  : >"$work/server-again.log" # read below before the backend may have run at all
  "$build/server/orvindle-server" --port "$port" --db "$work/db.sqlite3" >"$work/server-again.log" 2>&1 &
  backend=$!
  pids+=("$backend")
  url=""
  for _ in $(seq 1 100); do
    url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server-again.log" | head -n1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || fail "the backend did not start again"
}

spoken_microphone "Please send the report to the whole team before Friday."
accessibility_on
# The notice of the first closed window was seen before: it would take the focus from the take.
signed_in_ann ', "closedWindowNoticeShown": true'
if [ -n "${ORV_TEST_MODEL:-}" ]; then
  models="$XDG_DATA_HOME/OrvindleMac/WhisperModels"
  mkdir -p "$models/models/ggerganov/whisper.cpp/base"
  cp "$ORV_TEST_MODEL" "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin"
  stat -c %s "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin" >"$models/.base.complete"
fi

wm=""
if printf '%s\n' "${moments[@]}" | grep -qx reopen; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wm=openbox
fi

typed="$work/typed.txt"
xterm -geometry 80x10+0+0 -xrm \
  "XTerm*VT100.translations: #override Ctrl <Key>V: insert-selection(CLIPBOARD)" \
  -e sh -c "stty -icanon -echo; cat >> '$typed'" &
pids+=($!)
sleep 1.5
terminal=$(xdotool search --class XTerm | head -n1)
[ -n "$terminal" ] || { echo "no terminal window" >&2; exit 1; }

# Waits up to $2 seconds for the application's log to hold $1.
log_holds() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$work/app.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The notes in the backend's database file, read by another process as an operator would.
notes_in_file() { sqlite3 "$work/db.sqlite3" "SELECT count(*) FROM notes"; }

# Closes window $1 as a window manager's close does (WM_DELETE_WINDOW): Qt hides it.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
d = ctypes.c_void_p(x.XOpenDisplay(None))
protocols = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
delete = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
e = Event()
e.client.type = 33  # ClientMessage
e.client.window = int(sys.argv[1])
e.client.message_type = protocols
e.client.format = 32
e.client.data[0] = delete
x.XSendEvent(d, ctypes.c_ulong(int(sys.argv[1])), 0, 0, ctypes.byref(e))
x.XSync(d, 0)
x.XCloseDisplay(d)
PY
}
# The take of run $1 ($2), quit while it recorded or was transcribed, is a note: the log of
# that run says its text was kept, and the notes table has one more than $3, at the latest once
# a next start has sent it.
take_kept_as_note() {
  local log="$out/app-$1-$2.log" next
  if ! grep -q "Quit: the take's text is kept as a note" "$log"; then
    grep "\[FloatingPanel\] Quit: " "$log" >&2 || true
    fail "run $1 ($2): the quit did not keep the take's text as a note"
  fi
  if [ "$(notes_in_file)" -le "$3" ]; then
    start_app
    next="${pids[-1]}"
    for _ in $(seq 1 600); do [ "$(notes_in_file)" -gt "$3" ] && break; sleep 0.1; done
    kill -TERM "$next"
    wait "$next" || true
    unset 'pids[-1]'
    cp "$work/app.log" "$out/app-$1-$2-next.log"
    [ "$(notes_in_file)" -gt "$3" ] ||
      fail "run $1 ($2): the take's note did not reach the backend after the next start"
    echo "run $1 ($2): the take's note reached the backend at the next start"
  fi
  local text
  text=$(sqlite3 "$work/db.sqlite3" "SELECT transcript FROM notes ORDER BY id DESC LIMIT 1")
  [ -n "$text" ] || fail "run $1 ($2): the take's note has no text"
  echo "run $1 ($2): the take is a note: $text"
}

# The pill's round button, clicked as a hand would: the pointer comes onto the pill at the
# button (the ✕ of a standard take that records, the ↺ of a cancelled take), which opens the pill
# around it and stays where it is. The pill sits under the top edge's middle (PILL_X, PILL_Y
# override it).
click_pill_button() {
  local x="${PILL_X:-700}" y="${PILL_Y:-16}"
  xdotool mousemove 100 60
  sleep 0.1
  xdotool mousemove "$((x + 133))" "$y"
  sleep 0.5
  xdotool click 1
}
take_files() { find "$XDG_DATA_HOME/Orvindle/Recordings" -maxdepth 1 -name 'recording_*.m4a' | sort; }

# The take of run $1 ($2), opened by a double tap and cancelled by the pill's ✕, then brought
# back by its ↺ (undo) or followed by a new take within the window (cancel-new).
cancel_sequence() {
  local n="$1" moment="$2" typed_before files
  typed_before=$(wc -c <"$typed" 2>/dev/null || echo 0)
  for taps in 1 2 3; do
    right_ctrl taps 2
    log_holds "Double-tap" 5 && break
    bash "$here/second-attempts.sh" note "$(basename "$0")" \
      "run $n ($moment): double tap $taps of the dictation key started no take within 5 s"
    sleep 1
  done
  log_holds "Double-tap" 1 || fail "run $n: the double tap did not start a take"
  log_holds "Audio captured\|Take cancelled" 0 && fail "run $n: the take ended before its cancel"
  sleep "${ORV_TAKE_SECONDS:-1.5}"
  shot "$n-recording"
  click_pill_button cancel
  if ! log_holds "Take cancelled" 5; then
    shot "$n-no-cancel"
    fail "run $n: the pill's ✕ did not cancel the take"
  fi
  if [ "$moment" = undo ]; then
    click_pill_button undo
    if ! log_holds "Cancel undone" 3; then
      shot "$n-no-undo"
      fail "run $n: the pill's ↺ did not bring the take back"
    fi
    log_holds "Up for review\|found no speech" 120 || fail "run $n: the undone take did not come back"
    ! grep -q "found no speech" "$work/app.log" || fail "run $n: the undone take's recording was gone"
    sleep 0.5
    shot "$n-review"
    # A tap of the key confirms the text up for review.
    xdotool mousemove 100 60
    right_ctrl taps 1
  else
    xdotool mousemove 100 60
    right_ctrl down
    log_holds "quick dictation" 2 || fail "run $n: the new take did not start within the window"
    files=$(take_files | wc -l)
    [ "$files" -ge 2 ] || fail "run $n: the cancelled take's recording went when the new take began"
    sleep 1
    right_ctrl up
  fi
  log_holds "\[AutoPaste\] Posted" 120 || fail "run $n: the take was not pasted"
  for _ in $(seq 1 50); do
    [ "$(wc -c <"$typed" 2>/dev/null || echo 0)" -gt "$typed_before" ] && break
    sleep 0.1
  done
  [ "$(wc -c <"$typed" 2>/dev/null || echo 0)" -gt "$typed_before" ] ||
    fail "run $n ($moment): the take's text did not reach the terminal"
  echo "run $n ($moment): pasted into the terminal"
}

main_window() { xdotool search --onlyvisible --name "^Orvindle$" 2>/dev/null | head -n1 || true; }

# The take of run $1 quit twice while it recorded: the second request waited for its audio,
# which is a note or a recording kept for the next start (removed here, so that no later start
# offers it).
take_kept_twice() {
  local log="$out/app-$1-twice.log" unfinished="$XDG_DATA_HOME/Orvindle/Recordings/Unfinished"
  grep -q "Quit asked again while saving: quitting once the recorded audio is kept" "$log" ||
    fail "run $1 (twice): the second quit request did not wait for the take's audio"
  if grep -q "Quit: the take's text is kept as a note" "$log"; then
    echo "run $1 (twice): the take's text is kept as a note"
    return
  fi
  grep -q "its audio is kept and offered at the next start" "$log" ||
    fail "run $1 (twice): the take's audio was not kept"
  local kept
  kept=$(find "$unfinished" -name recording.m4a -size +1k 2>/dev/null | wc -l)
  [ "$kept" -ge 1 ] || fail "run $1 (twice): no kept recording in $unfinished"
  echo "run $1 (twice): the take's recording is kept for the next start"
  rm -rf "$unfinished"
}


n=0
for moment in "${moments[@]}"; do
  n=$((n + 1))
  notes_before=$(notes_in_file)
  start_app
  slots=("${!pids[@]}")
  app_slot="${slots[-1]}"
  app="${pids[$app_slot]}"
  log_holds "Global hot keys on" 20 || fail "run $n: no hot keys"
  if [ "$moment" = reopen ]; then
    w=$(main_window)
    [ -n "$w" ] || fail "run $n: no main window"
    close_window "$w"
    for _ in $(seq 1 300); do [ -z "$(main_window)" ] && break; sleep 0.1; done
    [ -z "$(main_window)" ] || fail "run $n: the main window did not close"
  fi
  # A Whisper model loads after the launch (its load leaves no line when it goes well).
  [ -z "${ORV_TEST_MODEL:-}" ] || sleep "${ORV_MODEL_LOAD_WAIT:-8}"
  # The application's window opened over the terminal: the terminal goes back on top. The
  # pointer over it gives it the focus; the dictation key goes there too.
  if [ -n "$wm" ]; then xdotool windowactivate --sync "$terminal"; else xdotool windowraise "$terminal"; fi
  xdotool mousemove 100 60
  sleep 0.5
  if [ "$moment" = undo ] || [ "$moment" = cancel-new ]; then
    cancel_sequence "$n" "$moment"
  else
    # On a loaded machine a press may go unseen: it is let go and pressed again, up to 3 times,
    # each repeat noted in the test command's list of second tries.
    for press in 1 2 3; do
      right_ctrl down
      log_holds "quick dictation" 10 && break
      right_ctrl up
      bash "$here/second-attempts.sh" note "$(basename "$0")" \
        "run $n ($moment): press $press of the dictation key started no take within 10 s"
      sleep 1
    done
    log_holds "quick dictation" 1 || fail "run $n: the dictation key did not start a take"
    sleep "${ORV_TAKE_SECONDS:-1}"
    if [ "$moment" = recording ] || [ "$moment" = twice ]; then
      shot "$n-recording"
    elif [ "$moment" = ctrlq ] || [ "$moment" = offline ]; then
      w=$(main_window)
      [ -n "$w" ] || fail "run $n: no main window"
      if [ "$moment" = offline ]; then
        kill -TERM "$backend"
        wait "$backend" || true
      fi
      xdotool windowfocus --sync "$w" key ctrl+q
      log_holds "Quit: " 20 || fail "run $n: Ctrl+Q did not quit"
    else
      right_ctrl up
      case "$moment" in
        released) ;;
        processing) log_holds "Audio captured" 10 || fail "run $n: nothing was captured" ;;
        pasted*)
          log_holds "\[AutoPaste\] Posted" 240 || fail "run $n: nothing was pasted"
          if [ "$moment" = pasted ]; then sleep 1; else sleep "${moment#pasted:}"; fi
          ;;
        reopen)
          log_holds "\[AutoPaste\] Posted" 240 || fail "run $n: nothing was pasted"
          log_holds "Take closed" 60 || fail "run $n: the take did not close"
          # The second start hands over to the running instance and ends; the window comes back.
          ORVINDLE_BACKEND_URL="$url" "$build/app/orvindle/orvindle" >"$work/second.log" 2>&1 ||
            fail "run $n: the second start ended with status $?"
          for _ in $(seq 1 300); do [ -n "$(main_window)" ] && break; sleep 0.1; done
          if [ -z "$(main_window)" ]; then
            xwininfo -root -tree 2>/dev/null | grep -i orvindle >&2 || true
            shot "$n-no-window" || true
            fail "run $n: the second start did not show the window"
          fi
          ;;
      esac
    fi
  fi
  if [ "$moment" = twice ]; then
    kill -TERM "$app"
    sleep 0.005
    kill -HUP "$app" 2>/dev/null || true
  elif [ "$moment" != ctrlq ] && [ "$moment" != offline ]; then
    kill -TERM "$app"
  fi
  status=0
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  wait "$app" || status=$?
  case "$moment" in recording | twice | ctrlq | offline) right_ctrl up ;; esac
  [ "$moment" != offline ] || restart_backend
  cp "$work/app.log" "$out/app-$n-$moment.log"
  [ "$status" -eq 0 ] || fail "run $n ($moment): the application ended with status $status"
  echo "run $n ($moment): clean exit"
  # A take pasted a second or more before the quit was saved as a note by then.
  case "$moment" in
    pasted | reopen) waited=1 ;;
    pasted:*) waited="${moment#pasted:}" ;;
    *) waited=0 ;;
  esac
  case "$moment" in
    recording | released | processing | ctrlq | offline)
      take_kept_as_note "$n" "$moment" "$notes_before"
      ;;
    twice) take_kept_twice "$n" ;;
  esac
  if awk -v s="$waited" 'BEGIN { exit !(s >= 1) }' </dev/null; then
    [ "$(notes_in_file)" -gt "$notes_before" ] ||
      fail "run $n ($moment): the take was not saved as a note"
    echo "run $n ($moment): saved as a note"
  fi
  # The application has ended; a backend started again after it stays listed for the clean-up.
  unset "pids[$app_slot]"
done
typed_bytes=$(wc -c <"$typed" 2>/dev/null || echo 0)
echo "typed into the terminal: $typed_bytes bytes"
cp "$typed" "$out/typed.txt" 2>/dev/null || true
# Pasted takes put their text into the terminal (the quits right after a paste may come before
# the terminal has read the clipboard, not all of them).
if printf '%s\n' "${moments[@]}" | grep -q '^pasted\|^reopen' && [ "$typed_bytes" -eq 0 ]; then
  echo "FAIL: no take's text reached the terminal" >&2
  exit 1
fi
