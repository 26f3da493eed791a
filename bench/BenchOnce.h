#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace orv::bench {

// The test command runs every benchmark once to see that it still runs (ORV_BENCH_ONCE set):
// a benchmark's fixed counts of iterations and repetitions and its minimum time shrink to the
// least, and the longest work to a small part (sized). scripts/bench.sh measures with the
// counts given.
inline bool runOnce() {
  const char* value = std::getenv("ORV_BENCH_ONCE");
  return value && *value && std::string_view(value) != "0";
}

inline benchmark::IterationCount iterations(benchmark::IterationCount count) {
  return runOnce() ? std::min<benchmark::IterationCount>(count, 1) : count;
}

inline int repetitions(int count) {
  return runOnce() ? 1 : count;
}

// A size of the work (seconds of audio, segments of a transcript), smaller in a run once.
template <class T> T sized(T full, T once) {
  return runOnce() ? once : full;
}

inline double minTime(double seconds) {
  return runOnce() ? 0.0001 : seconds;
}

} // namespace orv::bench
