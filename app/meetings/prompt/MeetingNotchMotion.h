#pragma once

#include "base/Clock.h"

#include <array>

namespace orv {

// The numbers behind the recording indicator's five bars and the pulsing dot beside "Record?".
// Pure functions of the redraw's time; the views only sample them.
struct MeetingNotchMotion {
  static constexpr std::array<double, 5> barWeights{0.55, 0.85, 1.0, 0.8, 0.6};
  static constexpr double barWidth = 2.5;
  static constexpr double barHeight = 14;  // at full level
  static constexpr double barFloor = 0.18; // the share of barHeight a silent bar keeps
  static constexpr double reducedRedrawInterval = 0.25;
  static constexpr double pulsePeriod = 2.6;

  // Seconds since 1 January 2001, 00:00 UTC: the time the simulated level and the wobble use.
  static double referenceSeconds(WallTime t);

  // The simulated level of a preview: 0 while sin(0.9 t) ≤ −0.3 (a pause), else between 0.45
  // and 0.85.
  static double simulatedLevel(double t);
  // The level the bars show: simulated from `t`, else the louder capture meter at `uptime`.
  static double level(bool simulated, double t, double uptime);
  // Bar i's height in points (2.52 to 14) for `level` at time `t`; with reduce motion the
  // wobble is 1, so the bars keep the weights' proportions.
  static double barHeightAt(int i, double level, double t, bool reduceMotion);
  // The pulse dot's opacity `t` seconds after it appeared; 1 when still (reduce motion or a
  // snapshot run).
  static double pulseOpacity(double t, bool still);
};

} // namespace orv
