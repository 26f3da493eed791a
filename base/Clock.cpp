/*
 * Supplies the shared real clock and turns counts since 1970 into wall times, clamping before the
 * cast because converting an out-of-range double to an integer is undefined.
 */
#include "base/Clock.h"

#include <algorithm>
#include <cstdint>

namespace orv {

Clock& Clock::system() {
  static SystemClock clock;
  return clock;
}

namespace {

// The clock's range in seconds, a little inside its limits.
constexpr double wallLimitSeconds = 9.2e9;

} // namespace

WallTime wallTimeFromSeconds(double seconds) {
  // Signed 64-bit nanoseconds end near 9.22e9 seconds, so an input of 1e12 is held at 9.2e9.
  const double held = std::clamp(seconds, -wallLimitSeconds, wallLimitSeconds);
  return WallTime(
      std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(held)));
}

WallTime wallTimeFromMillis(double milliseconds) {
  // The cast below drops fractions toward zero: 1.9 becomes 1 ms.
  const double held = std::clamp(milliseconds, -wallLimitSeconds * 1000, wallLimitSeconds * 1000);
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::milliseconds(static_cast<int64_t>(held))));
}

} // namespace orv
