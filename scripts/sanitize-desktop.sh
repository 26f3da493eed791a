#!/usr/bin/env bash
# Builds the application, its backend and its two services with AddressSanitizer and
# UndefinedBehaviorSanitizer (GCC, -O1, line tables) into their own build folder, then runs
# the desktop scripts against that build and quits the application (SIGTERM, as the desktop
# session's end does) at the moments that have gone wrong before: while a take's panel is up,
# while it is transcribed, at several moments after it was pasted into a terminal (the basic
# recogniser's text; ORV_TAKE_MOMENTS), after the window was closed, a take made and a second
# start showed it again, at Ctrl+Q during a take, as a meeting finishes, while a kept meeting is
# on offer after a show request, during a meeting, and after a walk through every screen. Every
# report of either sanitizer is written under OUT/reports; the run fails when
# there is one, or when the application did not end with status 0.
#   sanitize-desktop.sh [BUILD_DIR [OUT [RUN...]]]
# BUILD_DIR defaults to <repo>/build-asan, OUT to BUILD_DIR/sanitize-desktop. RUN picks some of
# the runs: build (only the build), take, meeting, quit, screens (default: all). ORV_JOBS sets the
# compile jobs (default 3). The meeting run needs the random test model that the whisper tests
# of a test build write (scripts/test.sh); ORV_TEST_MODEL names it, else it is looked for in
# <repo>/build-test/test-models.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(realpath -m "${1:-$root/build-asan}")"
out="$(realpath -m "${2:-$build/sanitize-desktop}")"
shift $(($# > 2 ? 2 : $#))
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(build take meeting quit screens)
wants() { printf '%s\n' "${runs[@]}" | grep -qx "$1"; }

# GCC rather than clang-14, whose C++20 lacks lambdas that capture structured bindings.
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${ORV_JOBS:-3}" --target orvindle orvindle-server tarnwick ambrelle
wants build && [ ${#runs[@]} -eq 1 ] && exit 0

rm -rf "$out"
mkdir -p "$out/reports"
# Each process writes its reports to a file of its own (log_path.<pid>). The application ends
# with _Exit, so the leak check at exit would never run: it is off rather than half done.
export ASAN_OPTIONS="log_path=$out/reports/asan:detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="log_path=$out/reports/ubsan:print_stacktrace=1:halt_on_error=0"
# The symbols come from the line tables.
symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH="$symbolizer"

# A sanitized application is several times slower: the private desktops get more time before
# they are taken down (an X server gone under the application is a fault of its own).
export ORV_KEYRING_TIME_LIMIT="${ORV_KEYRING_TIME_LIMIT:-1200}"
status=0
run() {
  local name="$1"
  shift
  echo "== $name"
  if "$@" >"$out/$name.txt" 2>&1; then
    echo "   passed"
  else
    echo "   FAILED (see $out/$name.txt)"
    tail -n 5 "$out/$name.txt" | sed 's/^/   /'
    status=1
  fi
}

if wants take; then
  # ORV_TAKE_MOMENTS picks the quits of the take run (see take-quit-desktop.sh; default: its
  # own moments, then the closed window's and Ctrl+Q's). Its takes go to the basic recogniser,
  # with no Whisper model, so every one is pasted; the meeting's model is not given to it.
  read -r -a moments <<<"${ORV_TAKE_MOMENTS:-recording processing pasted:0.1 pasted:0.3 pasted:0.6 pasted:0.9 pasted:1 pasted:1.2 pasted:2 reopen ctrlq reopen ctrlq}"
  run take env -u ORV_TEST_MODEL bash "$here/take-quit-desktop.sh" "$build" "$out/take" \
    ${moments[@]+"${moments[@]}"}
fi
if wants meeting; then
  model="${ORV_TEST_MODEL:-$root/build-test/test-models/random-tiny-20-v1.bin}"
  if [ -f "$model" ]; then
    run meeting bash "$here/meeting-zoom-desktop.sh" "$build" "$out/meeting" "$model"
  else
    echo "== meeting: skipped, no test model at $model (run the whisper tests of build-test)"
    status=1
  fi
fi
if wants quit; then
  # Quits at a meeting's moments (see crash-desktop.sh): on offer after a show request, and
  # during a meeting.
  model="${ORV_TEST_MODEL:-$root/build-test/test-models/random-tiny-20-v1.bin}"
  if [ -f "$model" ]; then
    read -r -a quits <<<"${ORV_QUIT_MOMENTS:-offer:3 quit:1 quit:3 offer:3}"
    run quit bash "$here/crash-desktop.sh" "$build" "$out/quit" "$model" "${quits[@]}"
  else
    echo "== quit: skipped, no test model at $model (run the whisper tests of build-test)"
    status=1
  fi
fi
if wants screens; then
  run screens bash "$here/screens-desktop.sh" "$build" "$out/screens"
fi

reports=$(find "$out/reports" -type f | sort)
if [ -n "$reports" ]; then
  echo "sanitizer reports:"
  for r in $reports; do
    echo "-- $r"
    grep -m3 -E "ERROR: AddressSanitizer|runtime error|SUMMARY" "$r" | sed 's/^/   /' || true
  done
  status=1
else
  echo "no sanitizer reports"
fi
exit "$status"
