#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace orv {

// The drawing steps the mail mock-up's regions share: rectangles with their own corner radii,
// filled rounded rectangles and soft shadows.
struct GmailShapes {
  static QPainterPath rounded(const QRectF& rect, double topLeft, double topRight,
                              double bottomRight, double bottomLeft);
  static QPainterPath rounded(const QRectF& rect, double top, double bottom) {
    return rounded(rect, top, top, bottom, bottom);
  }
  static void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill);
  // A blurred shadow of `path`, `radius` soft and moved by `offset`, drawn as rings that fade
  // outwards (the shape itself is drawn over it).
  static void shadow(QPainter& painter, const QPainterPath& path, const QColor& colour,
                     double radius, QPointF offset);
};

} // namespace orv
