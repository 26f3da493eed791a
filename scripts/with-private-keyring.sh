#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that has its own GNOME Keyring, unlocked with a
# throwaway password on standard input, under throwaway HOME and XDG folders. Needs no desktop
# and works as root. The whole run is bounded by ORV_KEYRING_TIME_LIMIT seconds (default 120);
# the folders, TMPDIR among them, are removed afterwards.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  tmp="$(mktemp -d "${TMPDIR:-/tmp}/orv-keyring.XXXXXX")"
  trap 'rm -rf "$tmp"' EXIT
  export HOME="$tmp/home"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
  export XDG_RUNTIME_DIR="$tmp/run"
  # Temporary files of everything started inside go with the rest.
  export TMPDIR="$tmp/tmp"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" \
    "$XDG_RUNTIME_DIR" "$TMPDIR"
  chmod 700 "$tmp" "$XDG_RUNTIME_DIR"
  # Nothing of a desktop session may leak in: no display to prompt on, no other keyring.
  unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
  # The bus starts only the accessibility bus (and dconf) by itself, never an installed portal
  # or keyring.
  # ORV_KEYRING_ACTIVATABLE=1: the bus may also start the keyring at its first call, as a
  # desktop's bus does where gnome-keyring is installed (a test stops the running one first).
  activatable=()
  [ "${ORV_KEYRING_ACTIVATABLE:-}" != 1 ] || activatable=(org.freedesktop.secrets)
  bus_config="$(bash "$(dirname "$0")/private-bus-config.sh" "$tmp/bus" "${activatable[@]}")"
  status=0
  timeout --kill-after=10 "${ORV_KEYRING_TIME_LIMIT:-120}" \
    dbus-run-session --config-file="$bus_config" -- bash "$0" --inside "$@" </dev/null ||
    status=$?
  # A run cut short by the bound says so: its own steps have nothing to say then.
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] ||
    echo "FAIL: the run did not end within ${ORV_KEYRING_TIME_LIMIT:-120} s (ORV_KEYRING_TIME_LIMIT)" >&2
  exit "$status"
fi
shift

# --unlock reads the password from standard input; a new login keyring is made with it and
# becomes the default collection. The daemon forks; it takes its bus name a moment later. The
# throwaway password stays in the private TMPDIR, so that a test can unlock the keyring again
# after locking it (gnome-keyring-daemon --unlock hands it to the running daemon).
export ORV_KEYRING_PASSWORD_FILE="$TMPDIR/keyring-password"
(umask 077 && head -c 24 /dev/urandom | base64 | tr -d '\n' >"$ORV_KEYRING_PASSWORD_FILE")
gnome-keyring-daemon --unlock --components=secrets <"$ORV_KEYRING_PASSWORD_FILE" >/dev/null
has_owner() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q true
}
for _ in $(seq 600); do
  has_owner && break
  sleep 0.05
done
has_owner || { echo "gnome-keyring-daemon did not take the Secret Service name" >&2; exit 1; }
pid="$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
  /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
  string:org.freedesktop.secrets | awk '{print $2}')"
# For a run that stalls the keyring (SIGSTOP) to see how the application copes.
export ORV_KEYRING_PID="$pid"
stop_keyring() { [ -z "$pid" ] || kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null || true; }
trap stop_keyring EXIT
"$@"
