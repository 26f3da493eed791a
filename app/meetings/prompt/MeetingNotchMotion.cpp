/*
 * Computes bar heights, levels and dot opacity from the time passed in, keeping no state between
 * redraws.
 */
#include "app/meetings/prompt/MeetingNotchMotion.h"

#include "app/meetings/capture/MeetingAudioLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

double MeetingNotchMotion::referenceSeconds(WallTime t) {
  constexpr double unixToReference = 978'307'200;
  return toSeconds(t.time_since_epoch()) - unixToReference;
}

double MeetingNotchMotion::simulatedLevel(double t) {
  if (std::sin(0.9 * t) <= -0.3)
    return 0;
  return 0.45 + 0.4 * std::abs(std::sin(7.3 * t)) * std::abs(std::sin(3.1 * t + 1));
}

double MeetingNotchMotion::level(bool simulated, double t, double uptime) {
  return simulated ? simulatedLevel(t) : double(MeetingAudioLevels::current(uptime));
}

double MeetingNotchMotion::barHeightAt(int i, double level, double t, bool reduceMotion) {
  // Clamping makes an index outside the row use the nearest end bar instead of reading past the
  // array.
  const int index = std::clamp(i, 0, int(barWeights.size()) - 1);
  // The wobble runs from 0.5 to 1, and each bar has its own speed and phase so they don't move in
  // step.
  const double wobble =
      reduceMotion ? 1 : 0.75 + 0.25 * std::sin(t * (2.3 * index + 9) + 1.9 * index);
  const double h = std::clamp(wobble * level * barWeights[index], 0.0, 1.0);
  return barHeight * (barFloor + (1 - barFloor) * h);
}

double MeetingNotchMotion::pulseOpacity(double t, bool still) {
  if (still)
    return 1;
  // Swings between 0.44 and 1, so the dot never vanishes.
  return 0.72 + 0.28 * std::sin(2 * std::numbers::pi * t / pulsePeriod);
}

} // namespace orv
