/*
 * Computes the countdown bar and the button press as a pure function of the given times, keeping
 * no state between frames. A frozen fraction wins over a start time, and with neither the bar
 * stays hidden at zero. The press is timed from the moment the bar fills.
 */
#include "app/notch/NotchDraftCountdown.h"

#include "app/dictation/take/TimingCurve.h"

#include <algorithm>

namespace orv {
namespace {

double secondsBetween(WallTime from, WallTime to) {
  return std::chrono::duration<double>(to - from).count();
}

// How far "Use this" is pressed in (0 to 1) `t` seconds after the bar filled.
double pressDepth(double t) {
  static const TimingCurve curve = TimingCurve::bezier(0.22, 1, 0.36, 1, 0.12);
  if (t < 0)
    return 0;
  if (t < NotchDraftCountdown::pressDuration)
    return curve.progress(t);
  // The release subtracts the same curve, restarted at the end of the press, so the depth goes on
  // from where the press left it.
  return 1 - curve.progress(t - NotchDraftCountdown::pressDuration);
}

} // namespace

NotchDraftCountdown::Frame NotchDraftCountdown::at(std::optional<WallTime> startedAt,
                                                   WallTime shownAt, WallTime now,
                                                   bool reduceMotion,
                                                   std::optional<double> frozen) {
  Frame f;
  if (frozen) {
    f.progress = *frozen;
    f.visible = true;
  } else if (startedAt) {
    f.visible = true;
    // A card shown 0.4 s after the start begins at 0.4 / 1.6 = 0.25. Its first step is at 0.416 s,
    // leaving 1.184 s, so 0.592 s after that step the fill is 0.25 + 0.75 / 2 = 0.625.
    const double first = std::clamp(secondsBetween(*startedAt, shownAt), 0.0, duration) / duration;
    const double stepAt = secondsBetween(*startedAt, shownAt) + firstStep; // since the start
    const double remaining = std::max(0.0, duration - stepAt);
    const double sinceStep = secondsBetween(shownAt, now) - firstStep;
    if (sinceStep < 0)
      f.progress = first;
    else if (sinceStep >= remaining)
      f.progress = 1;
    else
      f.progress = first + (1 - first) * sinceStep / remaining;
    if (!reduceMotion && sinceStep >= 0)
      f.useThisScale = 1 - 0.04 * pressDepth(sinceStep - remaining);
  }
  f.widthScale = reduceMotion ? 1 : f.progress;
  f.opacity = f.visible ? (reduceMotion ? f.progress : 1) : 0;
  return f;
}

} // namespace orv
