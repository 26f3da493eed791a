#pragma once

#include "base/Clock.h"

#include <array>

namespace orv {

// The speaking cues as functions of t, the seconds since 1 January 2001 UTC: three level bars
// 4 to 14 tall, each 1.3 radians behind the one before, and a ring that breathes between 5
// and 9 points outside what it overlays. At rest the bars are 4 tall and the ring is clear.
struct MeetSpeakingCues {
  struct Pulse {
    double opacity = 0;
    double outset = 5; // the ring's centre line outside the edge
  };
  static constexpr double restingBar = 4;
  static constexpr double pulseLineWidth = 4;

  static double referenceSeconds(WallTime now);
  static std::array<double, 3> barHeights(double t, bool active);
  static Pulse pulse(double t, bool active);
};

} // namespace orv
