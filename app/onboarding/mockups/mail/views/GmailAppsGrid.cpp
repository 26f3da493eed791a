/*
 * Lays the dots out on a 24-unit grid with centres at 5, 12 and 19 and a radius of 2.1. The unit
 * comes from the width for both directions: a frame 48 wide gives dots 8.4 across.
 */
#include "app/onboarding/mockups/mail/views/GmailAppsGrid.h"

#include <QPainter>

namespace orv {

void GmailAppsGrid::paint(QPainter& painter, const QRectF& frame, const QColor& colour) {
  const double u = frame.width() / 24;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (double y : {5.0, 12.0, 19.0})
    for (double x : {5.0, 12.0, 19.0})
      painter.drawEllipse(
          QRectF(frame.left() + (x - 2.1) * u, frame.top() + (y - 2.1) * u, 4.2 * u, 4.2 * u));
  painter.restore();
}

} // namespace orv
