/*
 * Strokes two open check marks with one pen, scaling across and down separately, so a box of other
 * proportions stretches them.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppTicks.h"

#include <QPainter>

namespace orv {

void WhatsAppTicks::paint(QPainter& painter, const QRectF& box, const QColor& colour) {
  const double ux = box.width() / 16, uy = box.height() / 11;
  const auto at = [&](double x, double y) {
    return QPointF(box.left() + x * ux, box.top() + y * uy);
  };
  painter.save();
  QPen pen(colour, 1.4); // the line keeps its width at any box size
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // In a 32 × 11 box the first tip lands 21.4 right and 0.8 down. The second mark's short arm
  // starts at 7.6, clear of the first mark.
  const QPointF first[] = {at(1.3, 5.7), at(4.4, 8.8), at(10.7, 0.8)};
  const QPointF second[] = {at(7.6, 7.5), at(8.9, 8.8), at(14.7, 0.8)};
  painter.drawPolyline(first, 3);
  painter.drawPolyline(second, 3);
  painter.restore();
}

} // namespace orv
