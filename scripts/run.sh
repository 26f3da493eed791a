#!/usr/bin/env bash
# Installs what is needed, builds, starts the local backend (orvindle-server) and then Orvindle.
# The backend stops when the application exits.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${ORV_BUILD_DIR:-$root/build}"
# clang, as the test build, so that what runs is what the tests compiled.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target orvindle orvindle-server
# The desktop file names the application to the desktop's portal (its global shortcuts).
"$root/scripts/install-desktop-file.sh" "$build"

# The backend takes 127.0.0.1:8787, or a free port when that one is taken, and the application
# is pointed at it through ORVINDLE_BACKEND_URL.
exec "$root/scripts/run-with-backend.sh" "$build/server/orvindle-server" "$build/app/orvindle/orvindle" "$@"
