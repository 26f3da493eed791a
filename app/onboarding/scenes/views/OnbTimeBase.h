#pragma once

#include "base/Clock.h"

#include <cmath>

namespace orv {

// The animated scene pieces' time: wall-clock seconds since 1 January 2001 UTC, so that two
// pieces on screen pulse in step, held on a frame grid so each redraws at most once per
// `interval`.
struct OnbTimeBase {
  static constexpr double referenceDate = 978307200; // 2001-01-01 00:00 UTC in Unix seconds

  static double seconds(WallTime now) { return toSeconds(now.time_since_epoch()) - referenceDate; }
  static double frameIndex(double t, double interval) { return std::floor(t / interval); }
  // `t` held at the start of its frame.
  static double onGrid(double t, double interval) { return frameIndex(t, interval) * interval; }
};

} // namespace orv
