#pragma once

#include <QPointF>

class QPainter;

namespace orv {

// The red notification dot, 7 × 7, set off from what lies under it by a ring of page colour.
struct GmailDot {
  static constexpr double size = 7;
  static void paint(QPainter& painter, QPointF topLeft);
};

} // namespace orv
