#!/usr/bin/env bash
# Installs Orvindle's desktop file for the user ($XDG_DATA_HOME/applications, by default
# ~/.local/share/applications), which starts this checkout's build with its backend. Its name
# is the application id the desktop's portal knows Orvindle by (the global shortcuts need it).
#   install-desktop-file.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "$1")"
app_id="com.orvindle.Orvindle"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/applications"

# One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped inside the quotes,
# then '\' escaped again for the file's string value, and '%' doubled.
exec_arg() {
  local a="$1"
  a="${a//\\/\\\\}"
  a="${a//\"/\\\"}"
  a="${a//\`/\\\`}"
  a="${a//\$/\\\$}"
  a="${a//\\/\\\\}"
  a="${a//%/%%}"
  printf '"%s"' "$a"
}

mkdir -p "$folder"
file="$folder/$app_id.desktop"
tmp="$(mktemp "$folder/.$app_id.XXXXXX")"
{
  echo "[Desktop Entry]"
  echo "Type=Application"
  echo "Name=Orvindle"
  echo "Comment=Speech into finished text"
  echo "Exec=$(exec_arg "$root/scripts/run-with-backend.sh") $(exec_arg "$build/server/orvindle-server") $(exec_arg "$build/app/orvindle/orvindle")"
  echo "Terminal=false"
  echo "Categories=Utility;AudioVideo;"
  echo "StartupNotify=false"
} >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$file"
echo "Desktop file: $file"
