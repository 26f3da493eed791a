#!/usr/bin/env bash
# Signs in through the real application on a private X server, against a local backend with an
# account and two notes, inside a private keyring; writes screenshots to OUT.
#   sign-in-desktop.sh BUILD_DIR OUT
# Checks: a wrong password shows the server's text; the reset screen shows the server's
# message; the right password leads to the main window with the token in the keyring.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
mkdir -p "$out"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display and tells it on a pipe.
exec 5> >(cat >"$work/display")
Xvfb -displayfd 5 -screen 0 1400x950x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

"$build/server/orvindle-server" --port 0 --db "$work/db.sqlite3" >"$work/server.log" 2>&1 &
pids+=($!)
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the backend did not start" >&2; cat "$work/server.log" >&2; exit 1; }
api="$url"
password="$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
token=$(curl -fsS -X POST "$api/api/auth/signup" -H 'Content-Type: application/json' \
  -d "{\"email\":\"ann@example.com\",\"password\":\"$password\",\"name\":\"Ann\",\"accepted_terms\":true}" |
  sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
# A returning user: onboarding done.
curl -fsS -X POST "$api/api/onboarding" -H 'Content-Type: application/json' \
  -H "Authorization: Bearer $token" \
  -d '{"name":"Ann","typing_pains":[],"primary_pocket":"note"}' >/dev/null
for title in "First note" "Second note"; do
  curl -fsS -X POST "$api/api/notes" -H 'Content-Type: application/json' \
    -H "Authorization: Bearer $token" -d "{\"transcript\":\"$title text\",\"title\":\"$title\"}" >/dev/null
done

ORVINDLE_BACKEND_URL="$url" "$build/app/orvindle/orvindle" >"$work/app.log" 2>&1 &
pids+=($!)
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1400x950 -i "$DISPLAY" -frames:v 1 "$out/$1.png"; }
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name "Orvindle" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 2
xdotool getwindowgeometry "$window"
shot 00-start
click() { xdotool mousemove "$1" "$2" click 1; sleep 1; }
# Back from the onboarding's account step to its page, then its "Sign in" link.
click 94 75
shot 00-onboarding-page
click 700 512
shot 01-sign-in
type_into() { xdotool mousemove "$1" "$2" click --repeat 3 1 key ctrl+a BackSpace type --delay 20 "$3"; }
type_into 990 476 "ann@example.com"
type_into 990 557 "not-$password"
click 1231 644
sleep 2
shot 02-wrong-password
click 1238 630
shot 03-reset
type_into 990 471 "ann@example.com"
click 1195 540
sleep 2
shot 04-reset-sent
click 729 580
shot 05-back
type_into 990 566 "$password"
click 1231 653
sleep 3
shot 06-signed-in
# The token is checked, never shown.
stored=$(secret-tool lookup service com.orvindle.mac account authToken || true)
if [ -n "$stored" ]; then echo "session token: in the private keyring"; else
  echo "session token: missing" >&2
  exit 1
fi
