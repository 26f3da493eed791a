/*
 * Paints the window buttons as flat discs with thin darker rims, placed from the given corner, and
 * leaves the painter's state as it was.
 */
#include "app/onboarding/mockups/views/AppTrafficLights.h"

#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QPainter>

namespace orv {

void AppTrafficLights::paint(QPainter& painter, QPointF topLeft) {
  const unsigned lights[3][2] = {{0xFF5F57, 0xE0443E}, {0xFEBC2E, 0xDEA123}, {0x28C840, 0x1AAB29}};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 3; ++i) {
    // Each step of 20 is a disc of 12 and a gap of 8, so the last disc ends at 2 * 20 + 12 = 52.
    const QRectF light(topLeft + QPointF(i * 20, 0), QSizeF(12, 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ChromeColors::rgb(lights[i][0]));
    painter.drawEllipse(light);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ChromeColors::rgb(lights[i][1]), 0.5));
    painter.drawEllipse(light.adjusted(0.25, 0.25, -0.25, -0.25)); // the rim inside the edge
  }
  painter.restore();
}

} // namespace orv
