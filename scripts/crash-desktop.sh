#!/usr/bin/env bash
# Meetings and full-screen recordings through the real application on a private desktop, each
# ended by SIGKILL (as a crash, a logout that kills it or a power cut would) at one moment of
# it, then a new start of the application.
#   crash-desktop.sh BUILD_DIR OUT [MODEL] [MOMENT...]
# MODEL is the Whisper model installed as the speech model (default: the random tiny model the
# build's tests write, BUILD_DIR/test-models/random-tiny-20-v1.bin). MOMENT is
#   meeting:S     S seconds after a meeting (Ctrl+Shift+M in the main window) started recording;
#   recording:S   S seconds after a full-screen recording (Ctrl+R) started;
#   quit:S        a quit (SIGTERM, not a kill) S seconds after a meeting started: the meeting is
#                 stopped and its note made, or "Nothing was heard" said, or (the quit's bound
#                 reached) it is kept marked and offered at the next start, for removal when it
#                 holds under 2 s of audio;
#   offer:S       a meeting killed S seconds after its start, then, under a window manager
#                 (openbox, whose active window the application follows), a start that offers
#                 it, a second start (which asks the running one to show its window) and a quit
#                 (SIGTERM) while it is on offer: the quit ends with status 0 and the meeting
#                 stays marked, offered again and made into a note at the start after;
#   full:K        a meeting on a full disk: the meetings folder is a tmpfs of K KiB (root only),
#                 the failed write is said on the pill and in the log and stops the meeting,
#                 what was written is kept; with room again the next start offers it.
# Default: meeting:3 meeting:9 meeting:1 recording:4 recording:11 quit:1.
# Checks, writing screenshots and logs to OUT, for each moment:
#   1. the killed run's folder is marked "unfinished.json" and its track decodes to the time it
#      ran, within 2 s;
#   2. another account's start offers nothing;
#   3. the account's next start offers it ("A meeting was not saved" / "A recording was not
#      saved"), and "Make the note" (Return) makes it: a meeting is finished (a note, or
#      "Nothing was heard" with its audio kept) and no longer marked; a recording opens the
#      recording screen on the kept audio, and a quit then saves its note and releases it. One
#      too short for a note ("A meeting could not be saved") is removed with "Remove".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  build_dir="$(realpath "$1")"
  model="${3:-$build_dir/test-models/random-tiny-20-v1.bin}"
  [ -f "$model" ] || { echo "no model file at $model (run the whisper tests once)" >&2; exit 1; }
  export ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-900}"
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$build_dir" "$(realpath -m "$2")" \
    "$(realpath "$model")" "${@:4}"
fi
build="$2"
out="$3"
model="$4"
shift 4
moments=("$@")
[ ${#moments[@]} -gt 0 ] || moments=(meeting:3 meeting:9 meeting:1 recording:4 recording:11 quit:1)
source "$here/desktop-session.sh"

# The microphone ("mic", made from the monitor of a sink that plays the user's voice) hears
# speech without end; the default output's monitor is the other side. Both run in real time (a
# pipe source would hand over what its pipe held from before the recording started).
start_pulse \
  -L "module-null-sink sink_name=speakers rate=48000" \
  -L "module-null-sink sink_name=voice rate=48000" \
  -L "module-remap-source master=voice.monitor source_name=mic"
pactl set-default-source mic
pactl set-default-sink speakers
espeak-ng -w "$work/speech.wav" "Please send the report to the whole team before Friday."
# (The loop ends with this script, whatever ends it.)
(while kill -0 $$ 2>/dev/null; do paplay --device=voice "$work/speech.wav" || sleep 0.5; done) &
pids+=($!)

sign_up_ann
ann_token="$token"
sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
# Bob, a second account on the same computer.
bob_token=$(curl -fsS -X POST "$url/api/auth/signup" -H 'Content-Type: application/json' \
  -d "{\"email\":\"bob@example.com\",\"password\":\"$password\",\"name\":\"Bob\",\"accepted_terms\":true}" |
  sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
curl -fsS -X POST "$url/api/onboarding" -H 'Content-Type: application/json' \
  -H "Authorization: Bearer $bob_token" \
  -d '{"name":"Bob","typing_pains":[],"primary_pocket":"note"}' >/dev/null
sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
signed_in_as() {
  printf '%s' "$1" | secret-tool store --label="Orvindle" xdg:schema com.orvindle.Secret \
    service com.orvindle.mac account authToken
}
mkdir -p "$XDG_CONFIG_HOME/Orvindle"
echo '{"whisperModelDownloadAddress": "http://127.0.0.1:9"}' >"$XDG_CONFIG_HOME/Orvindle/settings.json"
models="$XDG_DATA_HOME/OrvindleMac/WhisperModels"
mkdir -p "$models/models/ggerganov/whisper.cpp/base"
cp "$model" "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin"
# The marker holds the model file's size: it vouches for that file only.
stat -c %s "$models/models/ggerganov/whisper.cpp/base/ggml-base.bin" >"$models/.base.complete"

trace="$XDG_STATE_HOME/Orvindle/Logs/meeting-trace.log"
meetings="$XDG_DATA_HOME/Orvindle/Meetings"
recordings="$XDG_DATA_HOME/Orvindle/Recordings/Unfinished"
# Waits up to $2 seconds for the application's log to hold $1.
log_holds() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$work/app.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
trace_count() {
  local c
  c=$(grep -c -- "$1" "$trace" 2>/dev/null) || true
  echo "${c:-0}"
}
# Waits up to $3 seconds for the trace to hold the line $1 more than $2 times.
trace_grows() {
  for _ in $(seq 1 $(($3 * 5))); do
    [ "$(trace_count "$1")" -gt "$2" ] && return 0
    sleep 0.2
  done
  return 1
}
# Seconds of audio a file decodes to (0 when it does not decode).
decoded_seconds() {
  local bytes
  bytes=$(ffmpeg -v quiet -i "$1" -f s16le -ac 1 -ar 16000 - 2>/dev/null | wc -c)
  awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 32000 }'
}
within() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { x = a - b; if (x < 0) x = -x; exit !(x <= d) }'; }
offer_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}
# The start offers what the last run kept: the window titled $1 within 60 s.
wait_for_offer() {
  offer=""
  for _ in $(seq 1 300); do
    offer=$(offer_window "$1")
    [ -n "$offer" ] && return 0
    sleep 0.2
  done
  return 1
}
main_window() { xdotool search --onlyvisible --name "^Orvindle$" | head -n1; }
kill_app() {
  kill -9 "$app"
  wait "$app" 2>/dev/null || true
  unset 'pids[-1]'
}
quit_app() {
  kill -TERM "$app"
  local status=0
  wait "$app" || status=$?
  unset 'pids[-1]'
  [ "$status" -eq 0 ] || fail "the quit ended with status $status"
}

mounted=""
# The session's own clean-up runs last, with the script's status (under `set -e` a command of
# the trap that fails would end the trap before it).
trap 'st=$?; [ -z "$mounted" ] || umount -l "$mounted" 2>/dev/null || true; cleanup "$st"' EXIT
n=0
for moment in "${moments[@]}"; do
  n=$((n + 1))
  kind="${moment%%:*}"
  seconds="${moment#*:}"
  # Meetings need the Whisper model; a recording without it goes to the basic recogniser, which
  # writes the spoken sentence (the random test model hears nothing), so its note has words.
  # (A start without the model tries its download and makes its folder anew.)
  if [ "$kind" != recording ]; then
    if [ -d "$models.off" ]; then rm -rf "$models" && mv "$models.off" "$models"; fi
  elif [ ! -d "$models.off" ]; then
    mv "$models" "$models.off"
  fi
  signed_in_as "$ann_token"
  start_app
  app="${pids[-1]}"
  log_holds "of this account to offer" 60 || fail "run $n: the start did not look for kept work"
  w=$(main_window)
  [ -n "$w" ] || fail "run $n: no main window"
  if [ "$kind" = full ]; then
    mkdir -p "$meetings"
    mount -t tmpfs -o "size=${seconds}k,mode=0700" tmpfs "$meetings" ||
      fail "run $n: no small file system can be mounted here"
    mounted="$meetings"
  fi
  finished_before=$(trace_count "recording finished")
  if [ "$kind" != recording ]; then
    # The capture's own line: the live session it starts next may take a while to load.
    xdotool windowfocus --sync "$w" key ctrl+shift+m
    log_holds "\[MeetingCapture\] capturing into" 30 || fail "run $n: the meeting did not start"
  else
    before=$(grep -c "Recording started successfully" "$work/app.log" || true)
    xdotool windowfocus --sync "$w" key ctrl+r
    for _ in $(seq 1 150); do
      [ "$(grep -c "Recording started successfully" "$work/app.log" || true)" -gt "$before" ] && break
      sleep 0.2
    done
    grep -q "Recording started successfully" "$work/app.log" || fail "run $n: the recording did not start"
  fi
  began=$(date +%s.%N)
  heard="$began"
  if [ "$kind" = recording ]; then
    # A recording's file begins with its first buffer, which a loaded machine may deliver a
    # second or two after the start (a meeting's tracks are filled with silence from their
    # start instead). The file's first fragment, half a second of audio, says when that was.
    for _ in $(seq 1 100); do
      take=$(ls -d "$recordings"/*/ 2>/dev/null | sort | tail -n1)recording.m4a
      [ -s "$take" ] && break
      sleep 0.1
    done
    heard=$(awk -v t="$(date +%s.%N)" 'BEGIN { printf "%.2f", t - 0.5 }')
    sleep "$(awk -v a="$began" -v s="$seconds" -v t="$(date +%s.%N)" \
      'BEGIN { w = a + s - t; printf "%.2f", (w > 0 ? w : 0) }')"
  elif [ "$kind" != full ]; then
    sleep "$seconds"
  fi
  [ "$kind" = full ] || shot "$n-$kind-before-kill"
  if [ "$kind" = full ]; then
    log_holds "\[Meeting\] A track could not be written" 240 || fail "run $n: the full disk was not said"
    failed_at=$(date +%s.%N)
    trace_grows "message kind=the-meeting-could-not-be-written" 0 10 || fail "run $n: the pill did not say it"
    # The pointer over the notch opens the pill's message.
    prompt=$(xdotool search --onlyvisible --name "Orvindle meeting recording" | head -n1 || true)
    if [ -n "$prompt" ]; then
      eval "$(xdotool getwindowgeometry --shell "$prompt")"
      xdotool mousemove $((X + WIDTH / 2)) $((Y + 12))
      sleep 1.5
    fi
    shot "$n-full-said"
    trace_grows "recording finished" "$finished_before" 300 || fail "run $n: the meeting was not finished"
    shot "$n-full-finished"
    folder=$(ls -d "$meetings"/*/ | sort | tail -n1)
    ran=$(awk -v a="$began" -v b="$failed_at" 'BEGIN { printf "%.2f", b - a }')
    kept=$(decoded_seconds "$folder/mic.m4a")
    echo "run $n ($moment): the disk was full after $ran s; the kept track decodes to $kept s"
    within "$kept" "$ran" 2 || fail "run $n ($moment): $kept s kept of $ran s"
    quit_app
    cp "$work/app.log" "$out/app-$n-full.log"
    if [ -f "$folder/unfinished.json" ]; then
      # Room again: the next start offers it and makes its note.
      mount -o remount,size=64m "$meetings"
      signed_in_as "$ann_token"
      : >"$work/app.log"
      start_app
      app="${pids[-1]}"
      wait_for_offer "A meeting was not saved" || fail "run $n ($moment): the kept meeting was not offered"
      shot "$n-full-offered"
      xdotool windowfocus --sync "$offer" key Return
      trace_grows "recording finished" "$((finished_before + 1))" 300 ||
        fail "run $n: the kept meeting was not finished"
      [ ! -f "$folder/unfinished.json" ] || fail "run $n: the finished meeting is still marked"
      echo "run $n ($moment): said on the pill, kept, offered with room again and finished"
      quit_app
    else
      # The stop's own clean-up made room for its transcript: finished at once.
      grep -q "Meeting transcript ready\|Nothing was heard" "$out/app-$n-full.log" ||
        fail "run $n ($moment): the meeting was neither kept nor finished"
      echo "run $n ($moment): said on the pill, stopped, and finished from what was written"
    fi
    umount "$meetings"
    mounted=""
    : >"$work/app.log"
    continue
  fi
  if [ "$kind" = offer ]; then
    kill_app
    folder=$(ls -d "$meetings"/*/ | sort | tail -n1)
    [ -f "$folder/unfinished.json" ] || fail "run $n ($moment): the killed meeting is not marked"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    signed_in_as "$ann_token"
    : >"$work/app.log"
    start_app
    app="${pids[-1]}"
    wait_for_offer "A meeting was not saved" || fail "run $n ($moment): the kept meeting was not offered"
    ORVINDLE_BACKEND_URL="$url" "$build/app/orvindle/orvindle" >"$work/second.log" 2>&1 ||
      fail "run $n ($moment): the second start ended with status $?"
    quit_app
    cp "$work/app.log" "$out/app-$n-offer-quit.log"
    kill "$wm"
    wait "$wm" 2>/dev/null || true
    [ -f "$folder/unfinished.json" ] || fail "run $n ($moment): the quit lost the kept meeting's mark"
    signed_in_as "$ann_token"
    : >"$work/app.log"
    start_app
    app="${pids[-1]}"
    wait_for_offer "A meeting was not saved" || fail "run $n ($moment): the meeting was not offered again"
    finished=$(trace_count "recording finished")
    xdotool windowfocus --sync "$offer" key Return
    trace_grows "recording finished" "$finished" 300 || fail "run $n: the kept meeting was not finished"
    [ ! -f "$folder/unfinished.json" ] || fail "run $n: the finished meeting is still marked"
    echo "run $n ($moment): on offer at a show request and a quit, kept, offered again and finished"
    quit_app
    : >"$work/app.log"
    continue
  fi
  if [ "$kind" = quit ]; then
    finished=$finished_before
    quit_app
    cp "$work/app.log" "$out/app-$n-quit.log"
    folder=$(ls -d "$meetings"/*/ | sort | tail -n1)
    grep -q "Quitting: saving the meeting first" "$out/app-$n-quit.log" ||
      fail "run $n ($moment): the quit did not stop the meeting"
    if [ -f "$folder/unfinished.json" ]; then
      # The quit reached its bound before the note was made (a loaded machine): the stopped
      # meeting is kept, and the next start offers it to make its note or, with less than 2 s of
      # audio (a quit in its first seconds), to remove it.
      kept=$(decoded_seconds "$folder/mic.m4a")
      bound="no"
      grep -q "Quit: still saving after the time allowed" "$out/app-$n-quit.log" && bound="yes"
      signed_in_as "$ann_token"
      : >"$work/app.log"
      start_app
      app="${pids[-1]}"
      offer=""
      for _ in $(seq 1 300); do
        for title in "A meeting was not saved" "A meeting could not be saved"; do
          offer=$(offer_window "$title")
          [ -n "$offer" ] && break 2
        done
        sleep 0.2
      done
      [ -n "$offer" ] || fail "run $n ($moment): the kept meeting was not offered"
      if [ "$title" = "A meeting could not be saved" ]; then
        awk -v k="$kept" 'BEGIN { exit !(k < 2.5) }' ||
          fail "run $n ($moment): $kept s of audio were offered for removal"
        xdotool windowfocus --sync "$offer" key Return # "Remove"
        for _ in $(seq 1 50); do [ -d "$folder" ] || break; sleep 0.2; done
        [ ! -d "$folder" ] || fail "run $n ($moment): the removed meeting is still there"
        echo "run $n ($moment): the quit stopped the meeting (its bound reached: $bound) and" \
          "kept its $kept s, offered for removal at the next start and removed"
      else
        awk -v k="$kept" 'BEGIN { exit !(k > 1.5) }' ||
          fail "run $n ($moment): $kept s of audio were offered for a note"
        xdotool windowfocus --sync "$offer" key Return
        trace_grows "recording finished" "$finished" 300 || fail "run $n: the kept meeting was not finished"
        echo "run $n ($moment): the quit stopped the meeting (its bound reached: $bound) and" \
          "kept its $kept s, offered at the next start and finished"
      fi
      quit_app
    else
      [ "$(trace_count "recording finished")" -gt "$finished" ] ||
        fail "run $n ($moment): the quit neither finished nor kept the meeting"
      [ -f "$folder/mic.m4a" ] || fail "run $n ($moment): the meeting's audio is gone"
      if grep -q "message kind=nothing-was-heard" "$trace"; then outcome="said nothing was heard"; else outcome="saved its note"; fi
      echo "run $n ($moment): the quit stopped the meeting and $outcome"
    fi
    : >"$work/app.log"
    continue
  fi
  kill_app
  killed_at=$(date +%s.%N)
  ran=$(awk -v a="$began" -v b="$killed_at" 'BEGIN { printf "%.2f", b - a }')
  recorded=$(awk -v a="$heard" -v b="$killed_at" 'BEGIN { printf "%.2f", b - a }')
  cp "$work/app.log" "$out/app-$n-$kind-killed.log"

  # 1. Marked, and the track holds the time it ran.
  if [ "$kind" = meeting ]; then
    folder=$(ls -d "$meetings"/*/ | sort | tail -n1)
    track="$folder/mic.m4a"
  else
    folder=$(ls -d "$recordings"/*/ | sort | tail -n1)
    track="$folder/recording.m4a"
  fi
  [ -f "$folder/unfinished.json" ] || fail "run $n ($moment): the killed $kind is not marked"
  kept=$(decoded_seconds "$track")
  echo "run $n ($moment): killed after $ran s ($recorded s since its first audio); the kept" \
    "track decodes to $kept s"
  within "$kept" "$recorded" 2 || fail "run $n ($moment): $kept s kept of $recorded s"
  [ "$kind" = recording ] || within "$(decoded_seconds "$folder/system.m4a")" "$ran" 2 ||
    fail "run $n ($moment): the system track does not hold the time it ran"

  # 2. Bob's start offers nothing of Ann's.
  signed_in_as "$bob_token"
  : >"$work/app.log"
  start_app
  app="${pids[-1]}"
  log_holds "0 kept meeting(s) and recording(s) of this account to offer" 60 ||
    fail "run $n: another account's start was offered Ann's $kind"
  quit_app

  # 3. Ann's next start offers it and makes the note.
  signed_in_as "$ann_token"
  : >"$work/app.log"
  start_app
  app="${pids[-1]}"
  # Too little audio to make a note of (under 2 s of a meeting, 1 s of a recording) is offered
  # for removal instead.
  if [ "$kind" = meeting ]; then what=meeting; least=2; else what=recording; least=1; fi
  offer=""
  for _ in $(seq 1 300); do
    for title in "A $what was not saved" "A $what could not be saved"; do
      offer=$(offer_window "$title")
      [ -n "$offer" ] && break 2
    done
    sleep 0.2
  done
  [ -n "$offer" ] || fail "run $n ($moment): the start did not offer the killed $kind"
  sleep 1
  shot "$n-$kind-offered"
  if [ "$title" = "A $what could not be saved" ]; then
    awk -v k="$kept" -v l="$least" 'BEGIN { exit !(k < l + 0.5) }' ||
      fail "run $n ($moment): $kept s of audio were offered for removal"
    # "Remove", the default button.
    xdotool windowfocus --sync "$offer" key Return
    for _ in $(seq 1 50); do [ -d "$folder" ] || break; sleep 0.2; done
    [ ! -d "$folder" ] || fail "run $n ($moment): the removed $kind is still there"
    echo "run $n ($moment): too short for a note: offered for removal and removed"
    quit_app
    cp "$work/app.log" "$out/app-$n-$kind-next.log"
    : >"$work/app.log"
    continue
  fi
  awk -v k="$kept" -v l="$least" 'BEGIN { exit !(k > l - 0.5) }' ||
    fail "run $n ($moment): $kept s of audio were offered for a note"
  if [ "$kind" = meeting ]; then
    finished=$(trace_count "recording finished")
    xdotool windowfocus --sync "$offer" key Return
    trace_grows "recording finished" "$finished" 300 || fail "run $n: the kept meeting was not finished"
    [ ! -f "$folder/unfinished.json" ] || fail "run $n: the finished meeting is still marked"
    [ -f "$track" ] || fail "run $n: the finished meeting's audio is gone"
    sleep 1
    shot "$n-meeting-finished"
    echo "run $n ($moment): offered at the next start and finished"
    quit_app
  else
    xdotool windowfocus --sync "$offer" key Return
    log_holds "Making the note of a recording kept from an earlier run" 30 ||
      fail "run $n: the kept recording was not opened"
    sleep 2
    shot "$n-recording-made"
    # A quit now saves its note as the screen's own Save does; the folder goes with it.
    notes_before=$(sqlite3 "$work/db.sqlite3" "SELECT count(*) FROM notes")
    quit_app
    if grep -q "Quit: nothing left to save: quitting" "$work/app.log" &&
      ! grep -q "\[Transcription\] ❌ FAILED" "$work/app.log"; then
      [ ! -d "$folder" ] || fail "run $n: the saved recording is still kept"
      [ "$(sqlite3 "$work/db.sqlite3" "SELECT count(*) FROM notes")" -gt "$notes_before" ] ||
        fail "run $n: the kept recording's note is not on the backend"
      echo "run $n ($moment): offered at the next start, transcribed and saved"
    else
      [ -f "$folder/unfinished.json" ] || fail "run $n: an unsaved recording lost its mark"
      echo "run $n ($moment): offered at the next start; nothing was heard or its transcription failed, so it stays kept"
    fi
  fi
  cp "$work/app.log" "$out/app-$n-$kind-next.log"
  : >"$work/app.log"
done
echo "every killed meeting and recording was kept and offered at the next start"
