#pragma once

#include <QBrush>
#include <QPointF>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// One 24 × 24 icon from path data, filled at `size` × `size` points.
struct GmailGlyph {
  std::string_view d;
  double size = 24;

  void paint(QPainter& painter, QPointF topLeft, const QBrush& fill) const;
  // Any path data with its view box, fitted into `rect` (each axis on its own) and filled
  // with the non-zero rule.
  static void fill(QPainter& painter, std::string_view d, const QRectF& viewBox, const QRectF& rect,
                   const QBrush& brush);
};

} // namespace orv
