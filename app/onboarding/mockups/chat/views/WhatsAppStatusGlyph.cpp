/*
 * Strokes two concentric rings with one pen, whose width scales with the box.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppStatusGlyph.h"

#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"

#include <QPainter>

namespace orv {

void WhatsAppStatusGlyph::paint(QPainter& painter, const QRectF& box) {
  const double u = box.width() / 24;
  const QPointF centre = box.topLeft() + QPointF(12 * u, 12 * u);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  QPen pen(WhatsAppPalette::railIcon(), 1.7 * u);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.drawEllipse(centre, 5.2 * u, 5.2 * u);
  // The inner ring is already drawn, so only the outer one gets dashes. They measure 3.2 units
  // with gaps of 2, of which the round caps leave about 0.3 open.
  if (u > 0) {
    // Dash lengths are in pen widths.
    pen.setDashPattern({3.2 / 1.7, 2 / 1.7});
    // The painter holds its own copy of the pen, so the change must be set again.
    painter.setPen(pen);
  }
  painter.drawEllipse(centre, 9 * u, 9 * u);
  painter.restore();
}

} // namespace orv
