#!/usr/bin/env bash
# Starts the local backend and then the application against it; the backend stops when the
# application exits. The backend takes 127.0.0.1:8787, or any free port when that one is taken;
# the application is told the address through ORVINDLE_BACKEND_URL.
#   run-with-backend.sh SERVER APP [APP ARGUMENTS...]
set -euo pipefail
server_bin="$1"
app_bin="$2"
shift 2

logs="${XDG_STATE_HOME:-$HOME/.local/state}/Orvindle/Logs"
mkdir -p "$logs"
chmod 700 "$logs"
server_log="$logs/orvindle-server.log"
touch "$server_log"
chmod 600 "$server_log"

# The operator's own settings (an SMTP server, for one), when there are any.
server_config="${XDG_CONFIG_HOME:-$HOME/.config}/Orvindle/orvindle-server.conf"
server_args=()
[ -f "$server_config" ] && server_args=(--config "$server_config")

server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT INT TERM

# Starts the server on port $1 and waits until it listens; sets backend_url. Fails when the
# server exits first (the port is taken) or does not listen within 5 s.
start_server() {
  local seen line
  seen=$(wc -l <"$server_log")
  "$server_bin" "${server_args[@]}" --address 127.0.0.1 --port "$1" >>"$server_log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 50); do
    line=$(tail -n +"$((seen + 1))" "$server_log" | grep -m1 "listening on " || true)
    if [ -n "$line" ] && kill -0 "$server_pid" 2>/dev/null; then
      backend_url=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' <<<"$line")
      return 0
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" 2>/dev/null || true
      server_pid=""
      return 1
    fi
    sleep 0.1
  done
  stop_server
  server_pid=""
  return 1
}

# True when something accepts connections on the loopback port (another backend may even share
# a port it holds, so a refused bind alone does not tell).
listens() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

backend_url=""
port=8787
if listens 8787; then
  port=0 # the system picks a free port, which the server reports
else
  seen=$(wc -l <"$server_log")
  if ! start_server 8787 && tail -n +"$((seen + 1))" "$server_log" | grep -q "cannot listen on"; then
    port=0
  fi
fi
if [ "$port" = 0 ]; then
  echo "Port 8787 is taken; the backend takes a free port instead." >&2
  start_server 0 || true
fi
[ -n "$backend_url" ] || echo "orvindle-server did not start; see $server_log" >&2
if grep -qsE '^\s*(--)?smtp-host\s' "$server_config"; then
  echo "orvindle-server log: $server_log (mail goes through the SMTP server of $server_config)"
else
  echo "orvindle-server log (e-mail verification codes appear here): $server_log"
fi

status=0
if [ -n "$backend_url" ]; then
  echo "Backend: $backend_url"
  ORVINDLE_BACKEND_URL="$backend_url" "$app_bin" "$@" || status=$?
else
  "$app_bin" "$@" || status=$?
fi
exit "$status"
