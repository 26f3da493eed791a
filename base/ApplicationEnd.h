#pragma once

#include <atomic>

namespace orv {

// Whether the application's end has begun: its event loop has ended and does not run again, so
// nothing may wait for the user any more (a modal alert opened now would never be answered and
// the process would never end). The shell sets it as the loop ends.
class ApplicationEnd {
public:
  static bool hasBegun() { return flag().load(); }
  static void setBegun(bool begun) { flag().store(begun); }

private:
  static std::atomic<bool>& flag() {
    static std::atomic<bool> begun{false};
    return begun;
  }
};

} // namespace orv
