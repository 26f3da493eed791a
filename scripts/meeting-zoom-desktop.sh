#!/usr/bin/env bash
# A Zoom call from detection to recorded tracks, through the real application on a private
# desktop: an X server, a PulseAudio server of its own (a speaker sink and a microphone fed from a
# second sink), the session bus with its accessibility bus, a local backend with a signed-in
# account in a private keyring, and the real detector service, which the application starts.
# A copy of parecord named "zoom" takes the microphone, as the Zoom client would (told to record:
# under another name the program would play).
#   meeting-zoom-desktop.sh BUILD_DIR OUT [MODEL]
# MODEL is a Whisper model file installed as the speech model of the second run (default: the
# random tiny model the build's tests write, BUILD_DIR/test-models/random-tiny-20-v1.bin).
# Checks, writing screenshots and logs to OUT:
#   1. no speech model: the prompt reads "Zoom call found. Nothing records until you say so.";
#      "Start recording" is refused with "Meeting recording is not available" and nothing records;
#   2. with a model: "Start recording" records both tracks; the copy ends and, 8 s later, the
#      trace holds "stop reason=call-ended"; both track files decode and carry the played sound;
#   3. the same meeting's review: a scripted local model server, both the device's analyst
#      ("onDeviceModelAddress") and the backend's model (--llm-url), finds one coding task; the
#      panel opens on it with its repository in ~/Code chosen; Yes and "Send to Claude Code"
#      (clicked at fixed places in the panel) hand the prompt to the agent launcher, which runs
#      a stand-in `claude` on a branch of that repository; the job's row shows its result;
#   4. SIGTERM while a third meeting records: the application stops and saves it as its own
#      stop does for a few seconds, then exits 0; what it could not save is offered at the next
#      start, which makes the note;
#   5. SIGTERM during a full-screen recording: it is transcribed and saved as a note first.
# ORV_DISPLAY and ORV_BACKEND_PORT choose the display number and the backend's port (default: the
# first free ones).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  model="${3:-$(realpath -m "$1")/test-models/random-tiny-20-v1.bin}"
  [ -f "$model" ] || { echo "no model file at $model (run the whisper tests once)" >&2; exit 1; }
  # Only a backstop: every step waits for its own event with its own bound, and a loaded
  # two-core machine took over 7 minutes for the whole road.
  ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-3600}" exec bash "$here/with-private-keyring.sh" \
    bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")" "$(realpath "$model")"
fi
build="$2"
out="$3"
model="$4"
mkdir -p "$out"
work="$(mktemp -d)"
pids=()
cleanup() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # Only our own processes are waited for, and not for ever: services the bus started for the
  # application (the calendar and address book factories) end with the bus, not here.
  for _ in $(seq 1 20); do
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.25
  done
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  cp "$work"/*.log "$out/" 2>/dev/null || true
  cp "${trace:-/nonexistent}" "$out/meeting-trace.log" 2>/dev/null || true
  [ -z "${repo_root:-}" ] || rm -rf "$repo_root"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# A command that fails under `set -e` says where, so that a run that stops early tells why.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() {
  pactl list source-outputs >"$out/source-outputs.txt" 2>&1 || true
  echo "FAIL: $*" >&2
  exit 1
}

# The X server, on ORV_DISPLAY or the first free display.
if [ -n "${ORV_DISPLAY:-}" ]; then
  Xvfb ":$ORV_DISPLAY" -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=":$ORV_DISPLAY"
else
  exec 5> >(cat >"$work/display")
  Xvfb -displayfd 5 -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# The sound server: the default sink "speakers" (its monitor is the system audio), and the
# microphone "mic", a source made from the monitor of a second sink that plays the user's voice.
mkdir -p "$work/pulse"
chmod 700 "$work/pulse"
export PULSE_SERVER="unix:$work/pulse/native"
pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --log-target="file:$work/pulse.log" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
  -L "module-null-sink sink_name=speakers rate=48000" \
  -L "module-null-sink sink_name=voice rate=48000" \
  -L "module-remap-source master=voice.monitor source_name=mic" &
pids+=($!)
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink speakers
pactl set-default-source mic

# The accessibility bus, switched on as a desktop's setting would.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null

# A local model server for the review (run 2): the device's analyst and the backend's model
# both ask it; it finds one coding task in whatever it is given.
project="orvzoomledger$$"
cat >"$work/model-server.py" <<'PY'
import json, sys
from http.server import BaseHTTPRequestHandler, HTTPServer
project = sys.argv[2]
class Handler(BaseHTTPRequestHandler):
    def send(self, value):
        body = json.dumps(value).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        self.send({"object": "list", "data": [{"id": "tiny", "object": "model"}]})
    def do_POST(self):
        asked = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        with open(sys.argv[1] + "-requests.log", "a") as log:
            log.write(asked[:2000] + "\n")
        if "topic outline" in asked:
            content = "Ledger rounding"
        elif "isExternalEffect" in asked:  # the backend's review questions
            content = json.dumps({"cards": [{
                "id": "card-ledger", "topicID": "topic-ledger", "projectGuess": project,
                "task": "Fix the invoice rounding", "evidenceSegmentIDs": [],
                "questions": [{"id": "q-fix", "text": "Should Claude fix the rounding?",
                               "isExternalEffect": False}]}]})
        else:
            content = json.dumps({"topicTitle": project,
                                  "actions": [{"owner": "", "task": "Fix the invoice rounding"}],
                                  "decisions": ["Ship the fix on Friday"],
                                  "summaryLine": "The invoice rounding bug."})
        self.send({"object": "chat.completion", "choices": [{"index": 0, "finish_reason": "stop",
                   "message": {"role": "assistant", "content": content}}]})
    def log_message(self, *args):
        pass
server = HTTPServer(("127.0.0.1", 0), Handler)
open(sys.argv[1] + ".tmp", "w").write(str(server.server_port))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
python3 "$work/model-server.py" "$work/model" "$project" &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/model" ] && break; sleep 0.1; done
[ -s "$work/model" ] || fail "the model server did not start"

# The backend, an account with its onboarding done, and its token where the application keeps it.
# Its log is made here: the loop below reads it before a loaded machine may have run the backend.
: >"$work/server.log"
"$build/server/orvindle-server" --address 127.0.0.1 --port "${ORV_BACKEND_PORT:-0}" \
  --db "$work/db.sqlite3" --llm-url "http://127.0.0.1:$(cat "$work/model")" --llm-model tiny \
  >"$work/server.log" 2>&1 &
pids+=($!)
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || fail "the backend did not start: $(cat "$work/server.log")"
password="Aa1$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
token=$(curl -fsS -X POST "$url/api/auth/signup" -H 'Content-Type: application/json' \
  -d "{\"email\":\"ann@example.com\",\"password\":\"$password\",\"name\":\"Ann\",\"accepted_terms\":true}" |
  sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
curl -fsS -X POST "$url/api/onboarding" -H 'Content-Type: application/json' \
  -H "Authorization: Bearer $token" \
  -d '{"name":"Ann","typing_pains":[],"primary_pocket":"note"}' >/dev/null
# The e-mail counts as confirmed, so that no confirmation pill covers the notch.
sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
printf '%s' "$token" | secret-tool store --label="Orvindle" xdg:schema com.orvindle.Secret \
  service com.orvindle.mac account authToken

# No speech model may come from elsewhere: its download goes to an address where nothing answers.
mkdir -p "$XDG_CONFIG_HOME/Orvindle"
echo '{"whisperModelDownloadAddress": "http://127.0.0.1:9"}' >"$XDG_CONFIG_HOME/Orvindle/settings.json"

trace="$XDG_STATE_HOME/Orvindle/Logs/meeting-trace.log"
meetings="$XDG_DATA_HOME/Orvindle/Meetings"
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1400x900 -i "$DISPLAY" -frames:v 1 "$out/$1.png"; }
app=""
start_app() {
  ORVINDLE_BACKEND_URL="$url" "$build/app/orvindle/orvindle" >"$work/app-$1.log" 2>&1 &
  app=$!
  pids+=($app)
  for _ in $(seq 1 600); do
    xdotool search --onlyvisible --name "Orvindle" >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 2
}
stop_app() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}
zoom=""
start_call() {
  # Copied once: the first call's copy may still be held by the system as it ends.
  [ -x "$work/zoom" ] || cp "$(command -v parecord)" "$work/zoom"
  "$work/zoom" --record --raw >/dev/null &
  zoom=$!
  pids+=($zoom)
}
end_call() {
  kill "$zoom" 2>/dev/null || true
  wait "$zoom" 2>/dev/null || true
}
# A kept meeting's finishing transcribes both tracks again with the model: on two pinned cores
# beside a build that took 350 s (docs/building.md); the waits below end at the event, so a wide
# bound costs nothing when it comes early.
finish_bound="${ORV_FINISH_BOUND:-900}"
# Waits up to $2 seconds for the trace to hold the line $1.
trace_holds() {
  for _ in $(seq 1 $(($2 * 5))); do
    grep -q -- "$1" "$trace" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}
trace_count() { grep -c -- "$1" "$trace" 2>/dev/null || true; }
# Waits up to $3 seconds for the trace to hold the line $1 more than $2 times.
trace_grows() {
  for _ in $(seq 1 $(($3 * 5))); do
    [ "$(trace_count "$1")" -gt "$2" ] && return 0
    sleep 0.2
  done
  return 1
}
# (None is an empty answer, not a failure of the pipe that would end the script unsaid.)
prompt_window() { { xdotool search --onlyvisible --name "Orvindle meeting recording" 2>/dev/null || true; } | head -n1; }
# The pointer over the notch opens the prompt, once its window is on screen (the trace's prompt
# line comes first; a loaded machine maps the window later).
open_prompt() {
  local w=""
  for _ in $(seq 1 600); do
    w=$(prompt_window)
    [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] || fail "no prompt window"
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 12))
  sleep 1.5
}
# Clicks "Start recording", the open prompt's right-hand button (at START_X, START_Y in the
# prompt's window).
click_start() {
  local w
  w=$(prompt_window)
  [ -n "$w" ] || fail "no prompt window"
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + START_X)) $((Y + START_Y)) click 1
}
# Opens the prompt and clicks "Start recording" until the trace holds one "recording started"
# more than $1 (a click before a loaded machine has opened the prompt misses its button).
start_from_prompt() {
  for _ in $(seq 1 12); do
    [ -n "$(prompt_window)" ] && { open_prompt; click_start; }
    trace_grows "recording started" "$1" 10 && return 0
  done
  return 1
}
START_X="${ORV_START_X:-421}"
START_Y="${ORV_START_Y:-128}"

# 1. No speech model: the prompt, then the refusal.
start_app 1
start_call
trace_holds "prompt platform=zoom app=us.zoom.xos" 120 || fail "no prompt in the trace"
open_prompt
shot 01-prompt
xdotool getwindowgeometry "$(prompt_window)" >"$out/prompt-window.txt"
if [ "$START_X" -gt 0 ]; then
  refused=""
  for _ in $(seq 1 12); do
    [ -n "$(prompt_window)" ] && { open_prompt; click_start; }
    trace_holds "message kind=meeting-recording-is-not-available" 10 && { refused=1; break; }
  done
  [ -n "$refused" ] || fail "the start was not refused"
  open_prompt
  shot 02-refused
  [ ! -d "$meetings" ] || [ -z "$(ls -A "$meetings")" ] || fail "a refused start recorded"
fi
end_call
stop_app

# 2. With a model: the recording, the call's end, the tracks.
[ "$START_X" -gt 0 ] || { echo "prompt shown; set ORV_START_X/ORV_START_Y to go on"; exit 0; }
models="$XDG_DATA_HOME/OrvindleMac/WhisperModels"
mkdir -p "$models/models/ggerganov/whisper.cpp/base"
cp "$model" "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin"
stat -c %s "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin" >"$models/.base.complete"
# The review's parts: the local model server as the device's analyst, a stand-in `claude` first
# on PATH, and the repository the task names, in the account's ~/Code (where the launcher takes
# repositories from).
code_home="$(getent passwd "$(id -u)" | cut -d: -f6)/Code"
repo_root="$code_home/orv-zoom-desktop-$$"
repo="$repo_root/$project"
mkdir -p "$repo"
git -C "$repo" init -q -b main
echo ledger >"$repo/README"
git -C "$repo" add README
git -C "$repo" -c user.name=Test -c user.email=test@example.invalid -c commit.gpgsign=false \
  commit -qm Start
python3 - "$XDG_CONFIG_HOME/Orvindle/settings.json" "$(cat "$work/model")" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["onDeviceModelAddress"] = "http://127.0.0.1:" + sys.argv[2]
settings["onDeviceModelName"] = "tiny"
json.dump(settings, open(sys.argv[1], "w"))
PY
mkdir -p "$work/bin" "$work/claude-runs"
cat >"$work/bin/claude" <<SH
#!/bin/sh
if [ "\$1" = "--help" ]; then
  printf '%s\n' 'Usage: claude [options]' ' --output-format --verbose --permission-mode \
--strict-mcp-config --mcp-config --settings --allowedTools --setting-sources --tools \
--no-session-persistence --no-chrome --disable-slash-commands'
  exit 0
fi
for a in "\$@"; do printf '%s\n' "\$a"; done >"$work/claude-runs/run.\$\$.args"
pwd >"$work/claude-runs/run.\$\$.pwd"
printf '%s\n' "\$2" >change.txt
git add change.txt
git -c user.name=Claude -c user.email=claude@example.invalid -c commit.gpgsign=false \
  commit -qm 'Meeting change' >/dev/null 2>&1 || exit 3
printf '%s\n' '{"type":"assistant","message":{"content":[{"type":"text","text":"Rounded the totals"}]}}'
printf '%s\n' '{"type":"result","subtype":"success","result":"Rounded invoice totals to the cent."}'
SH
chmod +x "$work/bin/claude"
PATH="$work/bin:$PATH" start_app 2
start_call
trace_holds "prompt platform=zoom app=us.zoom.xos" 120 || fail "no prompt in the second run"
start_from_prompt "$(trace_count "recording started")" || fail "the recording did not start"
sleep 1
shot 03-recording
espeak-ng -w "$work/them.wav" "the release is planned for the end of the month"
espeak-ng -w "$work/me.wav" "please send the report to the whole team before friday"
paplay --device=speakers "$work/them.wav"
paplay --device=voice "$work/me.wav"
paplay --device=speakers "$work/them.wav"
sleep 1
end_call
ended=$(date +%s)
trace_holds "stop reason=call-ended" 120 || fail "the call's end did not stop the recording"
echo "stop reason=call-ended after $(($(date +%s) - ended)) s"
shot 04-stopped
sleep 8
shot 05-after
cp "$trace" "$out/meeting-trace.log"
folder=$(ls -d "$meetings"/*/ | head -n1)
for track in mic system; do
  file="$folder/$track.m4a"
  [ -f "$file" ] || fail "no $track track"
  level=$(ffmpeg -hide_banner -nostats -i "$file" -af volumedetect -f null - 2>&1 |
    sed -n 's/.*max_volume: \(-\{0,1\}[0-9.]*\) dB.*/\1/p')
  echo "$track track: max volume $level dB"
  awk -v l="$level" 'BEGIN { exit !(l > -30) }' || fail "the $track track holds no played sound"
done
# The recorded meeting had its live session: its snapshot, with the phase it reached.
snapshot=$(ls "$XDG_DATA_HOME"/OrvindleMac/MeetingSessions/*/snapshot.json 2>/dev/null | head -n1)
[ -n "$snapshot" ] || fail "no live session was saved"
cp "$snapshot" "$out/live-session-snapshot.json"
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print("live session:", s.get("phase"), len(s.get("segments", [])), "segments")' "$snapshot"

# 3. The review. The finishing leaves the session awaiting review; with a coding task the
# hand-off opens the panel on it, with its one repository already chosen.
session_state() {
  python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); j=(s.get("jobs") or [{}])[0]
print(s.get("phase",""), len(s.get("reviewCards") or []), sum(1 for x in s.get("segments") or [] if x.get("isFinal")), j.get("status",""))' "$snapshot" 2>/dev/null || echo "none 0 0"
}
for _ in $(seq 1 1200); do
  read -r phase cards finals _ <<<"$(session_state)"
  [ "$phase" = awaitingReview ] && break
  sleep 0.5
done
echo "live session: $phase with $cards review card(s) from $finals final segment(s)"
panel_window() { xdotool search --onlyvisible --name "^Live Meeting$" 2>/dev/null | head -n1 || true; }
[ "$cards" != 0 ] || fail "the meeting left nothing to review"
for _ in $(seq 1 240); do [ -n "$(panel_window)" ] && break; sleep 0.5; done
w=$(panel_window)
[ -n "$w" ] || fail "the review did not open"
sleep 1
shot 06-review
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool getwindowgeometry "$w" >"$out/panel-window.txt"
# Yes on the card's question (its place in the panel for a card without evidence lines;
# ORV_YES_X and ORV_YES_Y move it), then "Send to Claude Code" in the footer.
xdotool mousemove $((X + ${ORV_YES_X:-264})) $((Y + ${ORV_YES_Y:-323})) click 1
sleep 1
shot 07-answered
grep -q '"answer":"yes"' "$snapshot" || fail "Yes was not stored (set ORV_YES_X/ORV_YES_Y)"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 69)) click 1
sleep 1
shot 08-sent
job=""
for _ in $(seq 1 600); do
  read -r _ _ _ job <<<"$(session_state)"
  [ "$job" = succeeded ] && break
  sleep 0.5
done
sleep 1
shot 09-job-done
cp "$snapshot" "$out/reviewed-session-snapshot.json"
cp -r "$work/claude-runs" "$out/" 2>/dev/null || true
[ "$job" = succeeded ] || fail "the job did not succeed (status: ${job:-none})"
grep -q "Fix the invoice rounding" "$work"/claude-runs/*.args || fail "the agent did not get the task"
branch=$(git -C "$repo" branch --list | tr -d ' *+' | grep -v '^main$' | head -n1)
[ -n "$branch" ] || fail "the job left no branch"
echo "review: the approved prompt ran on branch $branch"
echo "meeting road: prompt, refusal without a model, both tracks recorded, stopped at the call's end, reviewed and sent to the agent"
# Quitting as the desktop session's end does (SIGTERM) after the meeting and its review: a clean
# exit, not a crash. The meeting's note is made first (the whole finishing, which takes a while
# on a busy machine).
waited=$(date +%s)
trace_holds "recording finished" "$finish_bound" || fail "the meeting was not finished"
echo "the meeting finished $(($(date +%s) - waited)) s after its review"
kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "quitting after the meeting ended with status $status"
echo "quit after the meeting: clean exit"

# 4. Quitting during a meeting. The second meeting's own stop made its note (or told why not);
# a quit while the third one records stops it and saves it the same way for a few seconds, then
# ends; what was not saved by then is kept and offered at the next start, which makes the note.
# The account's notes as the application reads them.
all_notes() { curl -fsS "$url/api/notes" -H "Authorization: Bearer $token"; }
# (None yet is a count of 0, not a failure of the pipe.)
meeting_notes() { { all_notes | grep -o '"workflow_type":"meeting"' || true; } | wc -l; }
first_notes=$(meeting_notes)
prompts=$(trace_count "prompt platform=zoom app=us.zoom.xos")
started=$(trace_count "recording started")
PATH="$work/bin:$PATH" start_app 3
start_call
trace_grows "prompt platform=zoom app=us.zoom.xos" "$prompts" 120 || fail "no prompt in the third run"
start_from_prompt "$started" || fail "the third recording did not start"
# As long as the second meeting, whose own stop made a note.
paplay --device=speakers "$work/them.wav"
paplay --device=voice "$work/me.wav"
paplay --device=speakers "$work/them.wav"
sleep 9
shot 10-recording-before-quit
finished=$(trace_count "recording finished")
unheard=$(trace_count "message kind=nothing-was-heard")
asked=$(date +%s)
kill -TERM "$app"
status=0
wait "$app" || status=$?
took=$(($(date +%s) - asked))
end_call
[ "$status" -eq 0 ] || fail "quitting during a meeting ended with status $status"
grep -q "stop reason=quit" "$trace" || fail "the quit did not stop the meeting"
[ "$took" -le 40 ] || fail "the quit took $took s"
marks=$(find "$meetings" -name unfinished.json | wc -l)
if grep -q "Quit: nothing left to save: quitting" "$work/app-3.log"; then
  echo "quit during a meeting: saved, exit after $took s"
  [ "$marks" -eq 0 ] || fail "a saved meeting is still marked unsaved"
else
  echo "quit during a meeting: exit after $took s, the meeting kept for the next start"
  [ "$marks" -eq 1 ] || fail "the meeting the quit could not save is not kept ($marks marks)"
fi
start_app 4
if [ "$marks" -eq 1 ]; then
  offer=""
  for _ in $(seq 1 600); do
    offer=$(xdotool search --onlyvisible --name "^A meeting was not saved$" 2>/dev/null | head -n1 || true)
    [ -n "$offer" ] && break
    sleep 0.2
  done
  [ -n "$offer" ] || fail "the next start did not offer the kept meeting"
  sleep 1
  shot 11-offered-after-restart
  # "Make the note", the default button.
  # (The card goes as the key is taken, which xdotool may report as a failure: the wait below
  # is what tells.)
  xdotool windowfocus --sync "$offer" key Return || true
  waited=$(date +%s)
  trace_grows "recording finished" "$finished" "$finish_bound" || fail "the kept meeting was not finished"
  echo "the kept meeting finished $(($(date +%s) - waited)) s after the offer was taken"
  [ -z "$(find "$meetings" -name unfinished.json)" ] || fail "the finished meeting is still marked"
  sleep 2
  shot 12-kept-meeting-finished
fi
all_notes >"$out/notes.json"
notes=$(meeting_notes)
echo "meeting notes: $first_notes before the quit, $notes after it"
# The meeting's own finishing decides: a note, or "Nothing was heard" (the test model hears
# little) with the audio kept.
[ "$notes" -gt "$first_notes" ] || [ "$(trace_count "message kind=nothing-was-heard")" -gt "$unheard" ] ||
  fail "the quit lost the meeting's note"
# The sidebar's "Meeting notes", at its place in the window.
xdotool mousemove 189 329 click 1
sleep 2
shot 13-meeting-notes

# 5. Quitting during a full-screen recording (Recording > New Recording, Ctrl+R): it is stopped,
# transcribed and saved as a note, as its own Stop and Save do, before the application ends.
other_notes() { echo $(($(all_notes | grep -o '"id":' | wc -l) - $(meeting_notes))); }
before=$(other_notes)
main_window=$({ xdotool search --onlyvisible --name "^Orvindle$" || true; } | head -n1)
[ -n "$main_window" ] || fail "no main window"
xdotool windowfocus --sync "$main_window" key ctrl+r
for _ in $(seq 1 300); do
  grep -q "Recording started successfully" "$work/app-4.log" && break
  sleep 0.2
done
grep -q "Recording started successfully" "$work/app-4.log" || fail "the full-screen recording did not start"
paplay --device=voice "$work/me.wav"
paplay --device=voice "$work/me.wav"
shot 14-full-screen-recording
asked=$(date +%s)
kill -TERM "$app"
status=0
wait "$app" || status=$?
took=$(($(date +%s) - asked))
[ "$status" -eq 0 ] || fail "quitting during a full-screen recording ended with status $status"
grep -q "Quitting: saving the full-screen recording first" "$work/app-4.log" ||
  fail "the quit did not see the full-screen recording"
grep -q "Quit: nothing left to save: quitting" "$work/app-4.log" || fail "the full-screen recording was not saved in time"
after=$(other_notes)
all_notes >"$out/notes.json"
echo "quit during a full-screen recording: exit after $took s, notes $before -> $after"
# Its own finishing decides: a note, or the failed transcription the error face tells of (the
# test model's decoder often fails).
[ "$after" -gt "$before" ] || grep -q "\[Transcription\] ❌ FAILED" "$work/app-4.log" ||
  fail "the full-screen recording's note is not on the backend"
