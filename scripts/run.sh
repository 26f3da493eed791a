#!/usr/bin/env bash
# Installs what is needed, builds, starts the local backend (orvindle-server) and then Orvindle.
# The backend stops when the application exits.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${ORV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target orvindle orvindle-server

# The application's base address is http://127.0.0.1:8787/functions/v1/orvindle-api.
logs="${XDG_STATE_HOME:-$HOME/.local/state}/Orvindle/Logs"
mkdir -p "$logs"
chmod 700 "$logs"
server_log="$logs/orvindle-server.log"
touch "$server_log"
chmod 600 "$server_log"
seen=$(wc -l <"$server_log")
"$build/server/orvindle-server" --address 127.0.0.1 --port 8787 >>"$server_log" 2>&1 &
server_pid=$!
stop_server() {
  if kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT INT TERM

# Wait until it listens (or has given up because the port is taken).
for _ in $(seq 1 50); do
  if tail -n +"$((seen + 1))" "$server_log" | grep -q "listening on" &&
    kill -0 "$server_pid" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "orvindle-server did not start (is port 8787 in use?); see $server_log" >&2
    break
  fi
  sleep 0.1
done
echo "orvindle-server log (e-mail verification codes appear here): $server_log"

status=0
"$build/app/orvindle/orvindle" "$@" || status=$?
exit "$status"
