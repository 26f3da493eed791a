#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# The tests' own packages too (scripts/test-packages.txt); the run command needs none of them.
"$root/scripts/install-deps.sh" "$root/scripts/test-packages.txt"

jobs="$(nproc)"
# The test build has its own folder, with clang (the run command's compiler too) and neither
# optimisation nor debug information: clang compiles that in about half the time gcc takes at
# -O1, and the run command's optimised build in build/ is left alone. Every target is built,
# the benchmarks and the fuzz targets too, and ctest runs each benchmark program once (the tests
# named bench.*); scripts/bench.sh measures them, optimised.
build="${ORV_BUILD_DIR:-$root/build-test}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O0" -DCMAKE_C_FLAGS_RELEASE="-O0" \
  -DORV_IPC_TEST_PEERS=ON -DORV_BUILD_BENCH=ON
# One job more than the cores keeps them busy while a job writes its object or a link reads.
cmake --build "$build" -j "$((jobs + 1))"
echo "== configure and build: $SECONDS s"

# Tests start their own private daemons (keyring, audio, X server) where they need one.
export ORV_TEST_MODE=1
# A test that fails runs once more before it counts as failed, and so does a step with real
# desktops, and a press a desktop run had to repeat is noted too; whatever needed its second try
# is listed at the end, however the command ends, with its first failure's line. That list
# should be empty. Every step runs whatever failed before it, and each failed one is named.
attempts="$build/second-attempts.txt"
: >"$attempts"
export ORV_SECOND_ATTEMPTS="$attempts"
failed=()
report() {
  if [ -s "$attempts" ]; then
    echo "== Second tries ($(wc -l <"$attempts")):"
    cat "$attempts"
  else
    echo "== Second tries: none"
  fi
  if [ ${#failed[@]} -gt 0 ]; then
    echo "== Failed (${#failed[@]}): ${failed[*]}"
  fi
}
trap report EXIT
status=0
began=$SECONDS
# Two places more than the cores: many tests wait on a desktop, a child or a socket for part of
# their time (on two cores, with one place more, the cores were idle a fifth of the time; with
# two, a twentieth, and ctest took 751 s instead of 894). The tests on whole desktops take turns
# and count as three places each, so that on two cores one short test at most runs beside one.
ctest --test-dir "$build" --output-on-failure -j "$((jobs + 2))" --timeout 600 --repeat until-pass:2 \
  2>&1 | tee "$build/ctest.log" || status=$?
echo "== ctest: $((SECONDS - began)) s"
bash "$root/scripts/second-attempts.sh" ctest "$build/ctest.log" >>"$attempts"
[ "$status" -eq 0 ] || failed+=(ctest)

# Further steps (fuzzers, sanitizer builds, desktop runs), each a script of its own, in name
# order within two lines that run side by side: the desktop runs wait on desktops, sound servers
# and keys for most of their time, the others are processor work and run beside them at the
# lowest priority, so the desktops still get the processor when they need it. The fuzzers'
# time is counted in seconds of the clock, so they may do less work here than alone. Each
# step's output is written whole when it ends.
steps="$build/steps"
rm -rf "$steps" && mkdir -p "$steps"
step_line() {
  local step name began rc
  for step in "$@"; do
    name="$(basename "$step")"
    began=$SECONDS
    rc=0
    bash "$step" "$build" >"$steps/$name.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || echo "$name" >>"$steps/failed"
    {
      flock 9
      echo "== $name"
      cat "$steps/$name.log"
      echo "== $name: $((SECONDS - began)) s"
    } 9>"$steps/print.lock"
  done
}
desktop_steps=() other_steps=()
for step in "$root"/scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  case "$step" in
  *-desktop.sh) desktop_steps+=("$step") ;;
  *) other_steps+=("$step") ;;
  esac
done
began=$SECONDS
# The line lowers its own priority before it starts a step, and its steps inherit it. It is a
# session of its own: where the kernel shares the processor between sessions first (autogroup),
# a priority counts only within the session, so the session's own is lowered too.
export -f step_line
export build steps
setsid -w bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true
  renice -n 19 -p $$ >/dev/null
  step_line "$@"' other-steps "${other_steps[@]}" &
other_line=$!
step_line "${desktop_steps[@]}"
wait "$other_line"
echo "== steps: $((SECONDS - began)) s"
if [ -s "$steps/failed" ]; then
  mapfile -t more <"$steps/failed"
  failed+=("${more[@]}")
fi
[ ${#failed[@]} -eq 0 ] || exit 1
echo "All tests passed."
