/*
 * Turns elapsed time into bar, line and shimmer positions with no stored state, so equal times
 * give equal frames.
 */
#include "app/notch/NotchWingsMotion.h"

#include "app/dictation/take/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace orv {

double NotchWingsMotion::dotLevel(int index, std::optional<double> time) {
  if (!time)
    return 0;
  // Later bars start later and rest at 0 until their turn.
  const double c = *time - 0.09 * index;
  if (c <= 0)
    return 0;
  const double u = std::fmod(c, 1.1) / 1.1;
  const double triangle = u < 0.5 ? 2 * u : 2 * (1 - u);
  return TimingCurve::easeInOut(1).progress(triangle);
}

double NotchWingsMotion::dotScale(int index, std::optional<double> time) {
  return 0.5 + 1.7 * dotLevel(index, time);
}

double NotchWingsMotion::dotOpacity(int index, std::optional<double> time) {
  return time ? 0.45 + 0.55 * dotLevel(index, time) : 1;
}

NotchWingsMotion::Sweep NotchWingsMotion::writingSweep(double time, double pillWidth) {
  static const TimingCurve sweepCurve = TimingCurve::bezier(0.45, 0, 0.55, 1, 1);
  const double a = std::max(pillWidth - 16, 0.0);
  const double s = 0.4 * a;
  const double phase = std::fmod(time, 1.4) / 1.4;
  const double e = sweepCurve.progress(phase);
  // The line enters and leaves fully: for a width of 116, a is 100 and s is 40, so x runs from -32
  // to 108.
  return {8 - s + (a + s) * e, s};
}

double NotchWingsMotion::shimmerOffset(double time, double textWidth) {
  const double w = std::max(textWidth, 1.0);
  return std::fmod(time, 1.6) / 1.6 * 2 * w;
}

} // namespace orv
