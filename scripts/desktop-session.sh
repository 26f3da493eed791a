# Sourced by the desktop runs (sign-in-desktop.sh, onboarding-account-desktop.sh) inside their
# private keyring, with `build` and `out` set: a private X server ($DISPLAY), a fresh local
# backend ($url, its database "$work/db.sqlite3"), and helpers to start a private sound server,
# set up an account, start the real application and take screenshots. Everything started here
# stops when the script exits.
mkdir -p "$out"
work="$(mktemp -d)"
pids=()
# (A trap of a script's own may call it with the status to end with.)
cleanup() {
  local status="${1:-$?}" i j
  set +e # a step that fails here must not skip the ones after it
  # Last started first, each given up to 5 s to end: the application ends before the X server
  # and bus it talks to. Only our own processes are waited for: services the bus started for
  # the application end with the bus, and the display pipe's reader with this shell.
  local started=("${!pids[@]}")
  for ((j = ${#started[@]} - 1; j >= 0; j--)); do
    i="${started[j]}"
    kill "${pids[i]}" 2>/dev/null || continue
    for _ in $(seq 1 20); do
      kill -0 "${pids[i]}" 2>/dev/null || break
      sleep 0.25
    done
    kill -9 "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The X server picks a free display and tells it on a pipe.
exec 5> >(cat >"$work/display")
Xvfb -displayfd 5 -screen 0 1400x950x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# Made here: the loop below reads it before a loaded machine may have run the backend at all.
: >"$work/server.log"
"$build/server/orvindle-server" --port 0 --db "$work/db.sqlite3" >"$work/server.log" 2>&1 &
pids+=($!)
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the backend did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# Starts the application against the backend and waits for its window ($window).
start_app() {
  ORVINDLE_BACKEND_URL="$url" "$build/app/orvindle/orvindle" >"$work/app.log" 2>&1 &
  pids+=($!)
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "Orvindle" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no window" >&2; cat "$work/app.log" >&2; exit 1; }
  sleep 2
}
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1400x950 -i "$DISPLAY" -frames:v 1 "$out/$1.png"; }

# The onboarding footer's buttons in a wide window of WIDTH × HEIGHT at X, Y (from xdotool): the
# panel is inset 24 on every side, the card is the right half, its content at most 600 wide
# between 40-point margins, the buttons 20 above the panel's bottom.
onboarding_footer() {
  local panel_w=$((WIDTH - 48)) stage_w card_left card_w
  stage_w=$(((panel_w + 1) / 2))
  card_left=$((X + 24 + stage_w))
  card_w=$((panel_w - stage_w))
  if [ "$card_w" -gt 680 ]; then
    card_left=$((card_left + (card_w - 680) / 2))
    card_w=680
  fi
  continue_x=$((card_left + card_w - 40 - 60))
  back_x=$((card_left + 40 + 35))
  buttons_y=$((Y + HEIGHT - 24 - 20 - 24))
}

# A private PulseAudio server (PULSE_SERVER) with the given extra "-L module args" options; waits
# up to 10 s for it to answer. Its folders and log are under $pulse.
start_pulse() {
  pulse="$work/pulse"
  mkdir -p "$pulse/runtime" "$pulse/home"
  chmod 700 "$pulse/runtime"
  HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/runtime" pulseaudio -n --daemonize=no --system=no \
    --exit-idle-time=-1 --disallow-exit --use-pid-file=no --log-target="file:$pulse/pulse.log" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/runtime/native" "$@" &
  pids+=($!)
  export PULSE_SERVER="unix:$pulse/runtime/native"
  for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
}

# A sound server whose default source is a microphone saying $1 again and again, played at the
# clock's pace as a voice reaches a microphone: what is said while no take records is not heard
# later, so a short take is short. Its output is a null sink.
spoken_microphone() {
  start_pulse \
    -L "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=$work/pulse/speech.fifo" \
    -L "module-null-sink sink_name=speakers"
  pactl set-default-source speech
  espeak-ng -w "$work/speech.wav" "$1"
  ffmpeg -loglevel error -i "$work/speech.wav" -f s16le -ar 22050 -ac 1 "$work/speech.raw"
  python3 "$here/paced-speaker.py" "$work/speech.raw" "$pulse/speech.fifo" 22050 &
  pids+=($!)
}

# The accessibility bus on, as a desktop's setting would have it: auto-paste needs it.
accessibility_on() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
}

# Ann signed up with her e-mail confirmed and her session token in the keyring, and Orvindle's
# settings with the hot keys on and no model download; $1, when given, adds settings (JSON
# members, comma first).
signed_in_ann() {
  sign_up_ann
  sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
  keep_session_token
  mkdir -p "$XDG_CONFIG_HOME/Orvindle"
  echo "{\"globalHotkeyEnabled\": true, \"whisperModelDownloadAddress\": \"http://127.0.0.1:9\"${1:-}}" \
    >"$XDG_CONFIG_HOME/Orvindle/settings.json"
}

# Ends the run with $*: the application's log, and what a field was typed into ($typed, where
# the run has one), are kept in $out.
fail() {
  echo "FAIL: $*" >&2
  cp "$work/app.log" "$out/app-failed.log" 2>/dev/null || true
  [ -z "${typed:-}" ] || cp "$typed" "$out/typed.txt" 2>/dev/null || true
  tail -n 40 "$work/app.log" >&2 || true
  exit 1
}
# How many lines of the application's log hold $1.
log_count() { grep -c -- "$1" "$work/app.log" 2>/dev/null || true; }
# Waits up to $3 seconds for the log to hold $1 at least $2 times.
log_reaches() {
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(log_count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Signs up Ann on the backend as a returning user (onboarding done): sets $password and $token.
sign_up_ann() {
  # Every password rule holds whatever the random part holds.
  password="Aa1$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  token=$(curl -fsS -X POST "$url/api/auth/signup" -H 'Content-Type: application/json' \
    -d "{\"email\":\"ann@example.com\",\"password\":\"$password\",\"name\":\"Ann\",\"accepted_terms\":true}" |
    sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
  curl -fsS -X POST "$url/api/onboarding" -H 'Content-Type: application/json' \
    -H "Authorization: Bearer $token" \
    -d '{"name":"Ann","typing_pains":[],"primary_pocket":"note"}' >/dev/null
}

# add_note TITLE TRANSCRIPT: one note of the signed-up user.
add_note() {
  curl -fsS -X POST "$url/api/notes" -H 'Content-Type: application/json' \
    -H "Authorization: Bearer $token" -d "{\"transcript\":\"$2\",\"title\":\"$1\"}" >/dev/null
}

# Signed in already: the session token waits in the keyring.
keep_session_token() {
  printf '%s' "$token" | secret-tool store --label="Orvindle" xdg:schema com.orvindle.Secret service com.orvindle.mac account authToken
}

nonblank() { # more than a handful of grey levels in the picture
  local levels
  levels=$(ffmpeg -loglevel error -i "$1" -f rawvideo -pix_fmt gray - | od -An -v -tu1 -w1 |
    sort -u | wc -l)
  [ "$levels" -gt 8 ] || { echo "$1 is blank ($levels grey levels)" >&2; exit 1; }
}

# Right Ctrl alone, by its key code through XTest (xdotool would press the first Ctrl key of the
# modifier map, Left Ctrl): `right_ctrl down`, `right_ctrl up`, or `right_ctrl taps N`: N taps,
# each press 40 ms, 150 ms apart, in one process, since starting one per key would hold each
# press past the hold's 0.12 s.
right_ctrl() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XStringToKeysym.restype = ctypes.c_ulong
d = ctypes.c_void_p(x.XOpenDisplay(None))
code = x.XKeysymToKeycode(d, ctypes.c_ulong(x.XStringToKeysym(b"Control_R")))
def key(down):
    xtst.XTestFakeKeyEvent(d, code, down, ctypes.c_ulong(0))
    x.XSync(d, 0)
if sys.argv[1] == "taps":
    for i in range(int(sys.argv[2])):
        if i:
            time.sleep(0.15)
        key(True)
        time.sleep(0.04)
        key(False)
else:
    key(sys.argv[1] == "down")
x.XCloseDisplay(d)
PY
}
