#!/usr/bin/env bash
# Measures the test build as CI sees it: a fresh clone in a temporary folder, pinned to two cores.
# Builds it cold (empty compile cache) in one clone, then warm in a second clone in another
# folder that shares the cache, and prints for each: wall time, the compile cache's hit rate and
# the ten slowest translation units. Not part of the test command.
# Usage: build-times.sh [commit]   (default: HEAD of this checkout)
# ORV_BUILD_CPUS picks the cores (default 0,1); ORV_KEEP_BUILD_TIMES=1 keeps the temporary folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")"
cpus="${ORV_BUILD_CPUS:-0,1}"
jobs="$(awk -F, '{ n = 0; for (i = 1; i <= NF; i++) { split($i, r, "-");
  n += (r[2] == "" ? 1 : r[2] - r[1] + 1) } print n }' <<<"$cpus")"

work="$(mktemp -d "${TMPDIR:-/tmp}/orv-build-times.XXXXXX")"
if [ "${ORV_KEEP_BUILD_TIMES:-0}" != 1 ]; then
  trap 'rm -rf "$work"' EXIT
fi

# Only the project's own cache settings count: nothing inherited from the caller, and a cache
# folder of our own that starts empty.
while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep '^CCACHE_' || true)
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"

# Prints "<hits> <calls>": cache hits and every compiler call ccache saw since the last zeroing
# (misses, and calls it could not cache for any reason).
cache_counts() {
  ccache --print-stats | awk -F'\t' '
    BEGIN {
      n = split("cache_miss autoconf_test bad_compiler_arguments bad_output_file " \
        "called_for_preprocessing compile_failed compiler_check_failed " \
        "compiler_produced_empty_output compiler_produced_no_output compiler_produced_stdout " \
        "could_not_find_compiler could_not_use_modules could_not_use_precompiled_header " \
        "error_hashing_extra_file internal_error missing_cache_file multiple_source_files " \
        "no_input_file output_to_stdout preprocessor_error recache unsupported_code_directive " \
        "unsupported_compiler_option unsupported_environment_variable " \
        "unsupported_source_language", names, " ")
      for (i = 1; i <= n; i++) served[names[i]] = 0
    }
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 in served { other += $2 }
    END { printf "%d %d\n", hits, hits + other }'
}

# Prints the ten longest compile steps of a finished build from ninja's log.
slowest_units() {
  awk -F'\t' '!/^#/ && ($4 ~ /\.o$/ || $4 ~ /\.(gch|pch)$/) { t[$4] = $2 - $1 }
    END { for (o in t) printf "%8.1f s  %s\n", t[o] / 1000, o }' "$1/.ninja_log" |
    sort -rn | awk 'NR <= 10' # reads to the end: `head` would stop sort with SIGPIPE
}

# Prints the summed time of compile steps and of link steps (archives and executables).
step_totals() {
  awk -F'\t' '!/^#/ { t[$4] = $2 - $1 }
    END { for (o in t) {
            if (o ~ /\.(o|gch|pch)$/) { c += t[o]; nc++ }
            else if (o !~ /_autogen/ && (o ~ /\.(a|so)$/ || o !~ /\.[A-Za-z0-9_]+$/)) {
              l += t[o]; nl++ } }
          printf "compile steps: %d, %.0f s summed; link steps: %d, %.0f s summed\n",
            nc, c / 1000, nl, l / 1000 }' "$1/.ninja_log"
}

# build <label> <folder>: clones, configures and builds the test configuration there.
build() {
  local label="$1" dir="$2"
  git clone --quiet --no-hardlinks "$root" "$dir"
  git -C "$dir" checkout --quiet --detach "$commit"
  ccache --zero-stats >/dev/null
  local times
  # The same configuration as the test command (scripts/test.sh). Wall time, then the processor
  # time of every process of the build (user and system), which a busy machine inflates less.
  times=$( (
    TIMEFORMAT="%R %U %S"
    time {
      taskset -c "$cpus" cmake -S "$dir" -B "$dir/build-test" -G Ninja \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O0" -DCMAKE_C_FLAGS_RELEASE="-O0" \
        -DORV_IPC_TEST_PEERS=ON -DORV_BUILD_BENCH=ON >"$work/$label-configure.log" 2>&1 &&
        taskset -c "$cpus" cmake --build "$dir/build-test" -j "$jobs" >"$work/$label-build.log" 2>&1
    }
  ) 2>&1) || {
    tail -n 40 "$work/$label-configure.log" "$work/$label-build.log" 2>/dev/null
    echo "$label build failed" >&2
    exit 1
  }
  local counts hits calls
  counts=$(cache_counts)
  hits=${counts% *} calls=${counts#* }
  echo "== $label build (cores $cpus, -j$jobs, $dir)"
  awk '{ printf "wall time: %.0f s (%d min %02d s); processor time: %.0f s\n",
    $1, int($1 / 60), int($1) % 60, $2 + $3 }' <<<"$times"
  awk -v h="$hits" -v c="$calls" 'BEGIN {
    printf "cache hit rate: %d of %d compiler calls (%.1f%%)\n", h, c, c ? 100 * h / c : 0 }'
  step_totals "$dir/build-test"
  echo "ten slowest translation units:"
  slowest_units "$dir/build-test"
  ccache --show-stats --verbose >"$work/$label-ccache.txt"
}

echo "commit $(git -C "$root" log -1 --format='%h %s' "$commit")"
echo "ccache $(ccache --version | head -n 1 | awk '{ print $3 }'), cache folder $CCACHE_DIR"
build cold "$work/first/orvindle"
build warm "$work/second/clone/orvindle"
