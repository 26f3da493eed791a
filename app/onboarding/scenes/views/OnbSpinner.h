#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// A lime arc over a faint ring in a `size` × `size` square, turning one and a quarter times a
// second with the scene time `t`.
struct OnbSpinner {
  double t = 0;
  double size = 12;

  // Degrees, clockwise, about the centre.
  double rotation() const { return t * 360 * 1.25; }
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
