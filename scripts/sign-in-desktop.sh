#!/usr/bin/env bash
# Signs in through the real application on a private X server, against a local backend with an
# account and two notes, inside a private keyring; writes screenshots to OUT.
#   sign-in-desktop.sh BUILD_DIR OUT
# Checks: a wrong password shows the server's text; the reset screen says that this backend
# (without an SMTP server) sends no mail, and whom to ask; the right password leads to the main
# window with the token in the keyring.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"
# A returning user: onboarding done.
sign_up_ann
for title in "First note" "Second note"; do
  add_note "$title" "$title text"
done

start_app
xdotool getwindowgeometry "$window"
shot 00-start
click() { xdotool mousemove "$1" "$2" click 1; sleep 1; }
# The onboarding's first step, then its "Sign in" link.
click 905 598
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
