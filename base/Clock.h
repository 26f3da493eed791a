#pragma once

#include <chrono>

namespace orv {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

inline constexpr Duration seconds(double s) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
inline constexpr double toSeconds(Duration d) {
  return std::chrono::duration<double>(d).count();
}

// Seconds, or milliseconds, since 1970 as a wall-clock time, held inside the clock's range
// (about the years 1678 to 2262) so that far dates do not overflow its ticks.
WallTime wallTimeFromSeconds(double seconds);
WallTime wallTimeFromMillis(double milliseconds);

// Time source that code waiting on time takes as a parameter, so tests can drive it by hand.
class Clock {
public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  virtual WallTime wallNow() const = 0;

  // The process-wide real clock.
  static Clock& system();
};

class SystemClock final : public Clock {
public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
  WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

} // namespace orv
