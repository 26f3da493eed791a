/*
 * Paints the ring and then the red dot. The ring's 1.5-wide stroke runs along a circle 0.75
 * outside the dot, so it covers the band from the dot's edge to 1.5 beyond, 10 across in all.
 */
#include "app/onboarding/mockups/mail/views/GmailDot.h"

#include "app/onboarding/mockups/mail/views/GmailPalette.h"

#include <QPainter>

namespace orv {

void GmailDot::paint(QPainter& painter, QPointF topLeft) {
  const QRectF dot(topLeft, QSizeF(size, size));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(GmailPalette::canvas(), 1.5));
  painter.drawEllipse(dot.adjusted(-0.75, -0.75, 0.75, 0.75));
  painter.setPen(Qt::NoPen);
  painter.setBrush(GmailPalette::dot());
  painter.drawEllipse(dot);
  painter.restore();
}

} // namespace orv
