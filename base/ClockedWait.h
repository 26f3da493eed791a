#pragma once

#include "base/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orv {

// Waits on `condition` (with `lock` held) until `done()` holds or `clock` reaches `deadline`.
// It wakes at least every few milliseconds of real time, so that a clock moved by hand (a test's
// ManualClock) is noticed as well as a real one. Returns whether `done()` holds.
template <class Done>
bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
               const Clock& clock, TimePoint deadline, Done done) {
  constexpr Duration slice = std::chrono::milliseconds(5);
  while (!done()) {
    TimePoint now = clock.now();
    if (now >= deadline)
      return false;
    condition.wait_for(lock, std::min<Duration>(deadline - now, slice));
  }
  return true;
}

} // namespace orv
