/*
 * Turns a wall-clock time into seconds and computes the speaking animation from them alone, so
 * equal times give equal frames and no state is kept.
 */
#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"

#include <cmath>

namespace orv {

double MeetSpeakingCues::referenceSeconds(WallTime now) {
  // 1 January 2001 00:00 UTC is 978307200 s after the Unix epoch.
  constexpr double referenceEpoch = 978307200;
  return toSeconds(now.time_since_epoch()) - referenceEpoch;
}

std::array<double, 3> MeetSpeakingCues::barHeights(double t, bool active) {
  std::array<double, 3> heights{restingBar, restingBar, restingBar};
  if (active)
    for (int i = 0; i < 3; ++i)
      heights[i] = std::abs(std::sin(6.5 * t + 1.3 * i)) * 10 + restingBar;
  return heights;
}

MeetSpeakingCues::Pulse MeetSpeakingCues::pulse(double t, bool active) {
  if (!active)
    return {};
  // Maps the sine from -1..1 to 0..1, so opacity runs from 0.35 to 0.75 and the outset from 5 to
  // 9.
  const double p = (std::sin(5 * t) + 1) / 2;
  return {0.35 + 0.4 * p, 5 + 4 * p};
}

} // namespace orv
