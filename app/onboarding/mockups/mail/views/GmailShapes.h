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
  // A soft shadow of the rectangle with top and bottom corner radii, `radius` soft and moved by
  // `offset`: bands that grow outwards and fade, each drawn only outside the rectangle (which
  // is drawn over it).
  static void shadow(QPainter& painter, const QRectF& rect, double top, double bottom,
                     const QColor& colour, double radius, QPointF offset);
};

} // namespace orv
