#!/usr/bin/env bash
# Creates an account through the real application's onboarding account step, on a private X
# server, against a fresh local backend, inside a private keyring; writes screenshots to OUT.
#   onboarding-account-desktop.sh BUILD_DIR OUT
# Checks: Continue through the steps reaches the account step of a signed-out user; "Use email
# instead", an address and a password typed with XTest, then "Create account", show "You're in"
# with the account's first name (the first word of its GECOS full name) and then the main
# window; the backend's record holds the onboarding answers; the session token is in the
# keyring.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"
start_app
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window: ${WIDTH}x${HEIGHT} at $X,$Y"
onboarding_footer
for _ in $(seq 1 9); do # from the permissions step to the account step
  xdotool mousemove "$continue_x" "$buttons_y" click 1
  sleep 0.3
done
sleep 1
shot 00-account-step
[ "${ORV_EXPLORE:-}" = 1 ] && { cat "$work/app.log"; exit 0; }
# The account step fills the window; its column is centred in it.
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
xdotool mousemove $((cx + 31)) $((cy + 148)) click 1 # "Terms of Use"
sleep 1
shot 01-terms-sheet
xdotool key Escape # closes the sheet only
sleep 0.5
xdotool mousemove $((cx - 103)) $((cy + 107)) click 1 # "Use email instead"
sleep 1
shot 02-email-form
email="new-$RANDOM@example.com"
password="Orv$(head -c 9 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')7a"
# The e-mail box has the focus 0.2 s after the form opens; Return moves on to the password,
# and Return there creates the account.
xdotool type --delay 20 "$email"
xdotool key Return
xdotool type --delay 20 "$password"
shot 03-filled
xdotool key Return
sleep 0.6
shot 04-success
sleep 3
shot 05-main-window

# The account's first name: the first word of its GECOS full name (up to the first comma).
name=$(getent passwd "$(id -u)" | cut -d: -f5 | cut -d, -f1 | awk '{print $1}')
record=$(sqlite3 "$work/db.sqlite3" \
  "SELECT name, typing_pains, primary_pocket, privacy_mode, onboarding_complete, \
   COALESCE(goal_focus, '(none)') FROM users WHERE email = '$email'")
echo "backend record: $record"
expected="$name|[\"slow_typing\",\"meeting_notes\"]|note|0|1|(none)"
[ "$record" = "$expected" ] || { echo "expected: $expected" >&2; cat "$work/app.log" >&2; exit 1; }
stored=$(secret-tool lookup service com.orvindle.mac account authToken || true)
if [ -n "$stored" ]; then echo "session token: in the private keyring"; else
  echo "session token: missing" >&2
  exit 1
fi
echo "look at $out: 04-success shows \"You're in${name:+, $name}\", 05-main-window the main window"
