/*
 * Supplies clamped translucent white and a scale that leaves its anchor point fixed.
 */
#include "app/notch/views/NotchPainting.h"

#include <algorithm>

namespace orv {

QColor NotchPainting::white(double a) {
  return QColor::fromRgbF(1, 1, 1, float(std::clamp(a, 0.0, 1.0)));
}

void NotchPainting::scaleAbout(QPainter& p, QPointF anchor, double sx, double sy) {
  p.translate(anchor);
  p.scale(sx, sy);
  p.translate(-anchor);
}

} // namespace orv
