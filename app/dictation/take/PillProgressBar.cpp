/*
 * Maps elapsed seconds to a fill fraction: about 0.70 at 1 s, 0.89 at 4 s, 0.92 from 5.5 s.
 */
#include "app/dictation/take/PillProgressBar.h"

#include <algorithm>
#include <cmath>

namespace orv {

double PillProgressBar::progress(double t) {
  t = std::max(t, 0.0);
  double p = 0.85 * (1 - std::pow(1 - std::min(1.0, t / 2), 2.5));
  if (t > 2)
    p += std::min(0.07, 0.02 * (t - 2));
  return std::min(p, 0.92);
}

} // namespace orv
