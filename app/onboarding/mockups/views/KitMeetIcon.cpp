/*
 * Paints the camera from a table of blocks in a 24-unit grid centred in the canvas, then adds the
 * lens as a polygon. Blocks overlap, so a later row hides what lies under it and the table's order
 * decides which colour shows.
 */
#include "app/onboarding/mockups/views/KitMeetIcon.h"

#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

void KitMeetIcon::paint(QPainter& painter, const QRectF& canvas) {
  const double m = std::min(canvas.width(), canvas.height()), u = m / 24;
  const QPointF origin = canvas.center() - QPointF(m / 2, m / 2);
  const auto grid = [&](double x, double y, double w, double h) {
    return QRectF(origin + QPointF(x * u, y * u), QSizeF(w * u, h * u));
  };
  struct Block {
    double x, y, w, h;
    bool rounded;
    unsigned colour;
  };
  // The tall green column spans y 5 to 19; the yellow row after it repaints its top 4.5 units, and
  // white comes last to fill the middle.
  const Block blocks[] = {{1, 5, 5, 6, true, 0xEA4335},   {4, 5, 12, 4.5, false, 0xFBBC04},
                          {1, 11, 5, 8, true, 0x4285F4},  {4, 14.5, 12, 4.5, false, 0x34A853},
                          {12, 5, 4, 14, true, 0x34A853}, {12, 5, 4, 4.5, false, 0xFBBC04},
                          {6, 9.5, 6, 5, false, 0xFFFFFF}};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (const Block& b : blocks) {
    painter.setBrush(ChromeColors::rgb(b.colour));
    if (b.rounded)
      painter.drawRoundedRect(grid(b.x, b.y, b.w, b.h), 1.6 * u, 1.6 * u);
    else
      painter.drawRect(grid(b.x, b.y, b.w, b.h));
  }
  painter.setBrush(ChromeColors::rgb(0x00832D));
  // The zero-sized rectangles only turn grid coordinates into points.
  painter.drawPolygon(QPolygonF{grid(16, 9.5, 0, 0).topLeft(), grid(22, 5.5, 0, 0).topLeft(),
                                grid(22, 18.5, 0, 0).topLeft(), grid(16, 14.5, 0, 0).topLeft()});
  painter.restore();
}

} // namespace orv
