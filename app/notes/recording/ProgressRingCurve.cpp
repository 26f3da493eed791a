/*
 * Stateless arithmetic on seconds: the caller keeps the time and gets the ring's position back.
 */
#include "app/notes/recording/ProgressRingCurve.h"

#include <algorithm>
#include <cmath>

namespace orv {

double ProgressRingCurve::progress(double elapsed) {
  const double e = std::max(0.0, elapsed);
  const double t = std::min(1.0, 0.5 * e);
  double p = (1 - std::pow(1 - t, 2.5)) * 0.85;
  // At 4 s the slow part adds 0.04, giving 0.89; from 5.5 s it stays at 0.07.
  if (e > 2)
    p += std::min((e - 2) * 0.02, 0.07);
  return std::min(p, holdAt);
}

double ProgressRingCurve::completing(double from, double sinceComplete) {
  const double u = std::clamp(sinceComplete / completionSeconds, 0.0, 1.0);
  const double eased = 1 - (1 - u) * (1 - u); // ease-out
  return from + (1 - from) * eased;
}

int ProgressRingCurve::percent(double progress) {
  // 0.999 gives 99, so 100 appears only at 1.
  return int(std::clamp(progress, 0.0, 1.0) * 100);
}

} // namespace orv
