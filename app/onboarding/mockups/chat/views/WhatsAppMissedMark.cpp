/*
 * Strokes an open L along the box's left and bottom edges, then a diagonal up from their corner,
 * with one fixed-width pen.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppMissedMark.h"

#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"

#include <QPainter>

namespace orv {

void WhatsAppMissedMark::paint(QPainter& painter, const QRectF& box) {
  painter.save();
  QPen pen(WhatsAppPalette::missed(), 2);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPointF corner[] = {box.topLeft(), box.bottomLeft(), box.bottomRight()};
  painter.drawPolyline(corner, 3);
  // Overshoots by 1.5, so callers need a little room outside the box.
  painter.drawLine(box.bottomLeft(), QPointF(box.right() + 1.5, box.top() - 1.5));
  painter.restore();
}

} // namespace orv
