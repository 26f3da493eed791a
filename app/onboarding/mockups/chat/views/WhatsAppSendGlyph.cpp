/*
 * Maps the plane's six grid points to the box and fills them as one polygon.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppSendGlyph.h"

#include <QPainter>
#include <QPolygonF>

namespace orv {

void WhatsAppSendGlyph::paint(QPainter& painter, const QRectF& box, const QColor& colour) {
  const double s = box.width() / 24; // the height is not used
  QPolygonF plane;
  // The point (17, 12) cuts the notch into the tail. For a 48-wide box s is 2, so the tip lands 46
  // right and 24 down.
  for (const QPointF& p : {QPointF(2, 21), QPointF(23, 12), QPointF(2, 3), QPointF(2, 10),
                           QPointF(17, 12), QPointF(2, 14)})
    plane << box.topLeft() + p * s;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(plane, Qt::WindingFill);
  painter.restore();
}

} // namespace orv
