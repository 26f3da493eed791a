#!/usr/bin/env bash
# The Share menu of a note through the desktop's accessibility bus, as a screen reader reads it:
# the real application on a private X server with the accessibility bus on, signed in with one
# note; the note's Share button is pressed and the tree is walked over AT-SPI from the registry.
#   share-menu-desktop.sh BUILD_DIR OUT
# Checks: with the menu open, the Share button holds the menu "Share" and its entries "Open",
# "Send by E-mail" and "Show in Folder". Screenshots go to OUT.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$here/with-private-keyring.sh" bash "$0" --inside "$(realpath "$1")" "$(realpath -m "$2")"
fi
build="$2"
out="$3"
source "$here/desktop-session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null 2>&1 && break
  sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sign_up_ann
sqlite3 "$work/db.sqlite3" "UPDATE users SET email_verified = 1"
add_note "First note" "First note text"
keep_session_token
start_app
click() { xdotool mousemove "$1" "$2" click 1; sleep 2; }
click 148 305 # Notes
shot 00-notes
click 1286 386 # the note's Share button
shot 01-share-menu
# Walks the tree from the registry with gdbus: the subtree of the button named "Share note".
tree=$(python3 - <<'PY'
import re, subprocess
def run(*args):
    return subprocess.run(["gdbus", "call", *args], capture_output=True, text=True, timeout=10).stdout
address = re.search(r"'([^']*)'", run("--session", "--dest", "org.a11y.Bus", "--object-path",
                                      "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress")).group(1)
def call(dest, path, method, *args):
    return run("-a", address, "--dest", dest, "--object-path", path, "--method", method, *args)
def children(dest, path):
    out = call(dest, path, "org.a11y.atspi.Accessible.GetChildren")
    return [c for c in re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", out)
            if c[1] != "/org/a11y/atspi/null"]
def name(dest, path):
    out = call(dest, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name")
    m = re.search(r"<'(.*)'>", out)
    return m.group(1) if m else ""
def role(dest, path):
    m = re.search(r"'(.*)'", call(dest, path, "org.a11y.atspi.Accessible.GetRoleName"))
    return m.group(1) if m else ""
def show(dest, path, depth):
    print("  " * depth + role(dest, path) + ": " + name(dest, path))
    for d, p in children(dest, path):
        show(d, p, depth + 1)
def find(dest, path, depth):
    if depth > 40:
        return
    if name(dest, path) == "Share note":
        show(dest, path, 0)
        return
    for d, p in children(dest, path):
        find(d, p, depth + 1)
for d, p in children("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
    find(d, p, 0)
PY
)
echo "$tree" | tee "$out/share-button-tree.txt"
for line in "popup menu: Share" "menu item: Open" "menu item: Send by E-mail" \
  "menu item: Show in Folder"; do
  grep -q -- "$line" <<<"$tree" || { echo "FAIL: no \"$line\" under the Share button" >&2; exit 1; }
done
echo "share menu: found under its button"
