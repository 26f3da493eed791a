#pragma once

#include "base/Clock.h"

#include <mutex>
#include <optional>

namespace orv {

// Lets progress through at most once per `interval`, and the end (a fraction of 1 or more)
// exactly once. Any thread.
class ProgressThrottle {
public:
  explicit ProgressThrottle(double interval) : interval_(interval) {}

  // True when `fraction`, reached at `now`, should be published.
  bool shouldPublish(double fraction, TimePoint now) {
    std::lock_guard guard(lock_);
    if (reachedEnd_)
      return false;
    if (fraction >= 1.0) {
      reachedEnd_ = true;
      lastPublished_ = now;
      return true;
    }
    if (lastPublished_ && toSeconds(now - *lastPublished_) < interval_)
      return false;
    lastPublished_ = now;
    return true;
  }

  double interval() const { return interval_; }

private:
  const double interval_;
  std::mutex lock_;
  std::optional<TimePoint> lastPublished_;
  bool reachedEnd_ = false;
};

} // namespace orv
