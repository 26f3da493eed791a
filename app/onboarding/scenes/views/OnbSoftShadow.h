#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace orv {

// A blurred drop shadow of a rounded rectangle, drawn as widening copies of falling strength
// under it.
struct OnbSoftShadow {
  QColor color;
  double radius = 0;
  QPointF offset;

  void paint(QPainter& painter, const QRectF& rect, double cornerRadius) const;
};

} // namespace orv
