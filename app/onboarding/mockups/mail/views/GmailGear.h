#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The settings gear: a six-toothed outline and its hub, stroked 1.9 wide.
struct GmailGear {
  static void paint(QPainter& painter, const QRectF& frame, const QColor& colour);
};

} // namespace orv
