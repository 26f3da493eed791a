#!/usr/bin/env bash
# Installs every Debian package the project needs and builds whisper.cpp. Idempotent: does
# nothing when all are present and built. Further package lists given as arguments (the
# tests' own) are installed with it.
#   install-deps.sh [LIST...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t pkgs < <(cat "$here/packages.txt" "$@" | grep -v '^\s*#' | sed '/^\s*$/d')
# Packages whose command may already come from elsewhere: a Node.js from another source ships
# its own npm and conflicts with Debian's npm package, so any npm on PATH will do.
declare -A command_of=([npm]=npm)
missing=()
for p in "${pkgs[@]}"; do
  if [ -n "${command_of[$p]:-}" ] && command -v "${command_of[$p]}" >/dev/null; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The speech recogniser's library, built from source once per pinned version.
"$here/whisper-build.sh"
