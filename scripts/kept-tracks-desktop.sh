#!/usr/bin/env bash
# A signed-in start of the real application on a private desktop while the kept meeting and the
# kept recording it offers name tracks that are no plain files: a FIFO (which a plain open waits
# on for ever), a link to a device outside the folder. The start must show its window, look
# through the kept work without waiting on them (both are offered only for removal), answer a
# second start and end on SIGTERM.
#   kept-tracks-desktop.sh BUILD_DIR OUT
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"
fail() { echo "$1" >&2; cat "$work/app.log" >&2 || true; exit 1; }
log_holds() {
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$work/app.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

sign_up_ann
sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
keep_session_token
mkdir -p "$XDG_CONFIG_HOME/Orvindle"
echo '{"whisperModelDownloadAddress": "http://127.0.0.1:9"}' >"$XDG_CONFIG_HOME/Orvindle/settings.json"

meeting="$XDG_DATA_HOME/Orvindle/Meetings/2026-12-19T09-00-00Z"
mkdir -p "$meeting"
mkfifo "$meeting/mic.m4a"
ln -s /dev/zero "$meeting/system.m4a"
echo '{"kind":"meeting","micURL":"mic.m4a","systemURL":"system.m4a"}' >"$meeting/unfinished.json"
recording="$XDG_DATA_HOME/Orvindle/Recordings/Unfinished/2026-12-19T09-30-00Z"
mkdir -p "$recording"
mkfifo "$recording/recording.m4a"
echo '{"kind":"recording","micURL":"recording.m4a"}' >"$recording/unfinished.json"

started=$(date +%s%N)
start_app
app="${pids[-1]}"
echo "window after $((($(date +%s%N) - started) / 1000000)) ms"
log_holds "2 kept meeting(s) and recording(s) of this account to offer" 30 ||
  fail "the start did not offer the kept meeting and recording"
shot 00-offer
nonblank "$out/00-offer.png"

# A second start hands over to this one and ends.
asked=$(date +%s%N)
second=0
ORVINDLE_BACKEND_URL="$url" timeout 30 "$build/app/orvindle/orvindle" >"$work/second.log" 2>&1 ||
  second=$?
echo "second start answered after $((($(date +%s%N) - asked) / 1000000)) ms"
[ "$second" -eq 0 ] || { cat "$work/second.log" >&2; fail "the second start ended with $second"; }
grep -q "already runs" "$work/second.log" || { cat "$work/second.log" >&2; fail "the second start was not answered"; }

kill -TERM "$app"
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "the application did not end on SIGTERM"; fi
unset 'pids[-1]'
# The damaged tracks were left as they were.
[ -p "$meeting/mic.m4a" ] && [ -p "$recording/recording.m4a" ] || fail "a kept track was touched"
echo "kept tracks: offered for removal, window and second start answered"
