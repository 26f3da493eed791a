#!/usr/bin/env bash
# Starts the real application signed in (the session token in a private keyring) on a private X
# server, against a local backend with an account and three notes; writes screenshots to OUT.
#   main-window-desktop.sh BUILD_DIR OUT
# Checks: one GET /api/notes at start; Ctrl+1 to Ctrl+4 switch pages; a window narrowed below
# 820 points collapses the sidebar.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"
api="$url"
password="Aa1$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
token=$(curl -fsS -X POST "$api/api/auth/signup" -H 'Content-Type: application/json' \
  -d "{\"email\":\"ann@example.com\",\"password\":\"$password\",\"name\":\"Ann\",\"accepted_terms\":true}" |
  sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
curl -fsS -X POST "$api/api/onboarding" -H 'Content-Type: application/json' \
  -H "Authorization: Bearer $token" \
  -d '{"name":"Ann","typing_pains":[],"primary_pocket":"note"}' >/dev/null
for title in "First note" "Second note" "Third note"; do
  curl -fsS -X POST "$api/api/notes" -H 'Content-Type: application/json' \
    -H "Authorization: Bearer $token" -d "{\"transcript\":\"$title text\",\"title\":\"$title\"}" >/dev/null
done
# Signed in already: the session token waits in the keyring.
printf '%s' "$token" | secret-tool store --label="Orvindle" xdg:schema com.orvindle.Secret service com.orvindle.mac account authToken
before=$(grep -c 'GET /api/notes' "$work/server.log" || true)

start_app
sleep 2
gets=$(( $(grep -c 'GET /api/notes' "$work/server.log" || true) - before ))
echo "GET /api/notes at start: $gets"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
shot 00-start
n=1
for page in insights dictation notes meeting-notes; do
  xdotool key --window "$window" "ctrl+$n"
  sleep 1
  shot "0$n-$page"
  n=$((n + 1))
done
xdotool windowsize "$window" 780 700
sleep 2
shot 05-narrow
grep 'api/notes' "$work/server.log" | tail -n 5 || true
tail -n 20 "$work/app.log" || true
