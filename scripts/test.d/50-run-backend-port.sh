#!/usr/bin/env bash
# The run command's backend start: with port 8787 taken, the backend takes a free port and the
# application is given that address, where the backend answers; the backend stops with the
# application. It runs in a network namespace of its own, where the 8787 is taken by a server
# of ours: a backend that the machine's other programs start or stop on their 8787 is not seen.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
if [ "${ORV_OWN_NETWORK:-}" != 1 ]; then
  # A user namespace maps us to root inside, so no privilege is needed (root may do it too).
  unshare --user --map-root-user --net true 2>/dev/null || {
    echo "FAIL: no network namespace of its own can be made here (unshare --user --net)" >&2
    exit 1
  }
  ORV_OWN_NETWORK=1 exec unshare --user --map-root-user --net bash "$0" "$build"
fi
ip link set lo up
server="$build/server/orvindle-server"
work="$(mktemp -d)"
holder=""
cleanup() {
  if [ -n "$holder" ]; then
    kill -TERM "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config"
unset ORVINDLE_BACKEND_URL

listens() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Port 8787 taken by a server of our own; nothing else listens in this namespace.
listens 8787 && { echo "FAIL: port 8787 is taken in a namespace of its own" >&2; exit 1; }
"$server" --address 127.0.0.1 --port 8787 --db "$work/holder.sqlite3" >"$work/holder.log" 2>&1 &
holder=$!
for _ in $(seq 1 600); do
  listens 8787 && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.1
done
listens 8787 || {
  echo "FAIL: our own server did not take port 8787" >&2
  cat "$work/holder.log" >&2
  exit 1
}

# The application stands in as a script: it reports the address it was given and asks the
# backend for the session there.
cat >"$work/app.sh" <<'APP'
#!/usr/bin/env bash
echo "address=$ORVINDLE_BACKEND_URL"
echo "status=$(curl -s -o /dev/null -w '%{http_code}' "$ORVINDLE_BACKEND_URL/api/auth/me")"
APP
chmod +x "$work/app.sh"

output="$(bash "$root/scripts/run-with-backend.sh" "$server" "$work/app.sh" 2>&1)"
echo "$output"
address="$(sed -n 's/^address=//p' <<<"$output")"
case "$address" in
http://127.0.0.1:8787/* | "")
  echo "FAIL: the application was not given a free port: '$address'" >&2
  exit 1
  ;;
esac
grep -q "^status=401$" <<<"$output" || {
  echo "FAIL: the backend did not answer at $address" >&2
  exit 1
}
port="$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/.*|\1|p' <<<"$address")"
if listens "$port"; then
  echo "FAIL: the backend still listens on $port after the application ended" >&2
  exit 1
fi
kill -0 "$holder" 2>/dev/null && listens 8787 || {
  echo "FAIL: our server on port 8787 is gone" >&2
  cat "$work/holder.log" >&2
  exit 1
}
echo "run command: the backend moved to port $port while 8787 was taken"
