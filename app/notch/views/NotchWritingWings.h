#pragma once

#include "base/Clock.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace orv {

// The pill while the text is written up: six pulsing bars in the wing left of the notch, the
// word "Writing" with a moving highlight in the wing right of it, and a bright line sweeping
// along the pill's bottom edge. Under reduce motion all of it stands still and the line is gone.
struct NotchWritingWings {
  double notchWidth = 0;
  bool reduceMotion = false;
  std::optional<double> frozenAt;
  TimePoint start{};

  // The time the parts are drawn at: none under reduce motion, else frozenAt, else the seconds
  // since `start`.
  std::optional<double> time(TimePoint now) const;
  // Draws over the pill's rectangle.
  void paint(QPainter& painter, const QRectF& pill, TimePoint now) const;
};

} // namespace orv
