#pragma once

#include "base/ManualClock.h"

#include <chrono>
#include <thread>

namespace orv::test {

// Runs what other threads post to `clock` until `done` holds; gives up after `limit` of real
// time. Returns whether `done` holds.
template <class Done>
bool runUntil(ManualClock& clock, Done done,
              std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    clock.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

} // namespace orv::test
