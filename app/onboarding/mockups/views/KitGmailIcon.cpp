/*
 * Draws the mail icon by laying strokes over fills: box() picks the 4:3 area, and paint() scales a
 * 24-unit-wide grid to it and places everything in grid units. Later shapes cover earlier ones, so
 * the drawing order is part of the picture.
 */
#include "app/onboarding/mockups/views/KitGmailIcon.h"

#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

QRectF KitGmailIcon::box(const QRectF& canvas) {
  // A 40 × 12 canvas gives min(40, 16) = 16, hence a 16 × 12 box.
  const double w = std::min(canvas.width(), canvas.height() * 4 / 3);
  return {canvas.center().x() - w / 2, canvas.center().y() - w * 0.375, w, w * 0.75};
}

void KitGmailIcon::paint(QPainter& painter, const QRectF& canvas) {
  const QRectF b = box(canvas);
  const double u = b.width() / 24;
  const auto at = [&](double x, double y) { return b.topLeft() + QPointF(x * u, y * u); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (const auto& [x, colour] : {std::pair{1.0, 0x4285F4u}, std::pair{18.6, 0x34A853u}}) {
    painter.setBrush(ChromeColors::rgb(colour));
    painter.drawRoundedRect(QRectF(at(x, 4.5), QSizeF(4.4 * u, 13.5 * u)), u, u);
  }
  QPen v(ChromeColors::rgb(0xEA4335), 3.96 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(v);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF{at(1, 4.5), at(12, 12.5), at(23, 4.5)});
  QPen shoulder(ChromeColors::rgb(0xFBBC04), 4.4 * u, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(shoulder);
  // Drawn after the V: the round cap here, 2.2 units in radius, covers the V's own end at the same
  // point.
  painter.drawLine(at(23, 4.5), at(18.6, 7.7));
  shoulder.setColor(ChromeColors::rgb(0xC5221F));
  painter.setPen(shoulder);
  painter.drawLine(at(1, 4.5), at(5.4, 7.7));
  painter.restore();
}

} // namespace orv
