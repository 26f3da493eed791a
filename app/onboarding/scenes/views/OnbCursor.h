#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The drawn mouse pointer with its tip at `point` of the 520 × 337.48 layer. It always takes
// the whole layer (also when invisible) and, being only drawn, never takes a click.
struct OnbCursor {
  QPointF point;
  double opacity = 1;

  static QSizeF size() { return {520, 337.48}; }
  // Draws in the layer whose top-left is `topLeft`.
  void paint(QPainter& painter, QPointF topLeft = {}) const;
  // The arrow's outline with its tip at the origin, 13-point glyph size.
  static void paintArrow(QPainter& painter, QPointF tip);
};

} // namespace orv
