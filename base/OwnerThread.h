#pragma once

#include <thread>

namespace orv {

// The thread an object that lives on one thread (the main thread's state and view models) was
// made on. A change announced from any other thread is a fault that the GUI toolkit punishes
// at random: it is logged, and under the test command (ORV_TEST_MODE=1) the process aborts so
// that the test which caused it fails where it happened.
class OwnerThread {
public:
  OwnerThread() : owner_(std::this_thread::get_id()) {}

  bool isCurrent() const { return std::this_thread::get_id() == owner_; }
  // Reports `what` (the object and the call) when it runs on another thread.
  void check(const char* what) const {
    if (!isCurrent())
      report(what);
  }

private:
  static void report(const char* what);

  std::thread::id owner_;
};

} // namespace orv
