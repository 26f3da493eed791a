/*
 * Translates the shape's outline elements one by one into a painter path, then paints that path
 * filled and stroked in black. Both passes use the same path, so the stroke follows the fill's
 * edge exactly.
 */
#include "app/dictation/take/views/NotchPillShapePath.h"

#include <QPainter>
#include <QPen>

namespace orv {

QPainterPath NotchPillShapePath::path(const NotchPillShape& shape, const QRectF& rect) {
  using K = NotchPillShape::Element::Kind;
  QPainterPath path;
  for (const auto& e : shape.outline({rect.x(), rect.y(), rect.width(), rect.height()})) {
    switch (e.kind) {
    case K::move:
      path.moveTo(e.to.x, e.to.y);
      break;
    case K::line:
      path.lineTo(e.to.x, e.to.y);
      break;
    case K::quad:
      // Qt takes the control point first and the end point second.
      path.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
      break;
    case K::close:
      path.closeSubpath();
      break;
    }
  }
  return path;
}

void NotchPillShapePath::fill(QPainter& painter, const NotchPillShape& shape, const QRectF& rect) {
  const QPainterPath outline = path(shape, rect);
  painter.fillPath(outline, Qt::black);
  // The stroke is centred on the outline, so half of its width falls inside the fill and only the
  // other half shows.
  QPen pen(Qt::black, 1.5);
  pen.setMiterLimit(10);
  painter.strokePath(outline, pen);
}

} // namespace orv
