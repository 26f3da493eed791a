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
sign_up_ann
for title in "First note" "Second note" "Third note"; do
  add_note "$title" "$title text"
done
keep_session_token
# The application talks to the backend through a small forwarding proxy that writes one line per
# request to $work/requests.log, so the requests at start can be counted.
cat >"$work/proxy.py" <<'PY'
import http.server, sys, urllib.request, urllib.error
target, log = sys.argv[1], open(sys.argv[2], "a", buffering=1)
class Forward(http.server.BaseHTTPRequestHandler):
    def forward(self):
        log.write(f"{self.command} {self.path}\n")
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0)) or None
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")}
        req = urllib.request.Request(target + self.path, data=body, headers=headers, method=self.command)
        try:
            reply = urllib.request.urlopen(req)
        except urllib.error.HTTPError as e:
            reply = e
        data = reply.read()
        self.send_response(reply.status if hasattr(reply, "status") else reply.code)
        for k, v in reply.headers.items():
            if k.lower() not in ("transfer-encoding", "connection", "content-length"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = forward
    def log_message(self, *args): pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Forward)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
origin="${url%%/functions/*}"
prefix="${url#"$origin"}"
python3 "$work/proxy.py" "$origin" "$work/requests.log" >"$work/proxy.port" &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/proxy.port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(head -n1 "$work/proxy.port")$prefix"

start_app
sleep 2
gets=$(grep -c '^GET .*/api/notes$' "$work/requests.log" || true)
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
echo "requests:"; cat "$work/requests.log"
tail -n 20 "$work/app.log" || true
