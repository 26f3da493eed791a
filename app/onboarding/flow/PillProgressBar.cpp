/*
 * Computes a bar's fill from the time since its last start, anew at each tick.
 */
#include "app/onboarding/flow/PillProgressBar.h"

#include <algorithm>
#include <cmath>

namespace orv {

double PillProgressBar::progress(double t) {
  if (!(t > 0)) // before the start, and NaN
    return 0;
  const double u = std::min(1.0, 0.5 * t);
  // At t = 1, u is 0.5 and the fill about 0.70; at 2 it is 0.85, at 4 it is 0.89, and from 5.5 it
  // stays at 0.92.
  double base = 0.85 * (1 - std::pow(1 - u, 2.5));
  if (t > 2)
    base += std::min(0.07, 0.02 * (t - 2));
  return std::min(0.92, base);
}

void PillProgressBar::appear(TimePoint now) {
  startedAt_ = now;
  progress_ = 0;
}

void PillProgressBar::setActive(bool active, TimePoint now) {
  if (active == isActive_)
    return;
  isActive_ = active;
  if (active)
    appear(now);
}

void PillProgressBar::tick(TimePoint now) {
  if (isActive_)
    progress_ = progress(toSeconds(now - startedAt_));
}

} // namespace orv
