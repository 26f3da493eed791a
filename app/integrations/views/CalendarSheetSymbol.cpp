/*
 * Draws a named symbol into a transparent pixmap, with coordinates given as fractions of the box
 * side so that one outline serves all sizes. pixmap() asks isOwn() whether the name has an outline
 * here, and then either drawOwn() or SymbolGlyph paints it. The two name lists must match: a name
 * that isOwn() accepts but drawOwn() has no branch for gives an empty picture.
 */
#include "app/integrations/views/CalendarSheetSymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {
namespace {

// A page with two binder rings and a header bar, in a box of side `s` at `o`.
void drawCalendarPage(QPainter& painter, QPointF o, double s, const QColor& color) {
  // The floor keeps small symbols visible: a side of 10 would give 0.9, so 1 is used.
  const double line = std::max(1.0, s * 0.09);
  painter.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QRectF page(o.x() + s * 0.1, o.y() + s * 0.18, s * 0.8, s * 0.72);
  painter.drawRoundedRect(page, s * 0.12, s * 0.12);
  painter.drawLine(QPointF(page.left(), o.y() + s * 0.4), QPointF(page.right(), o.y() + s * 0.4));
  for (double x : {0.32, 0.68})
    painter.drawLine(QPointF(o.x() + s * x, o.y() + s * 0.08),
                     QPointF(o.x() + s * x, o.y() + s * 0.26));
}

void drawOwn(QPainter& painter, std::string_view name, double s, const QColor& color) {
  const double line = std::max(1.0, s * 0.09);
  QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (name == "calendar") {
    drawCalendarPage(painter, {0, 0}, s, color);
  } else if (name == "calendar.badge.plus") {
    drawCalendarPage(painter, {0, s * 0.08}, s * 0.82, color);
    // drawCalendarPage() left its own thinner pen, sized for 0.82 of the side, so the full-size
    // pen is set again for the plus.
    painter.setPen(pen);
    painter.drawLine(QPointF(s * 0.8, s * 0.06), QPointF(s * 0.8, s * 0.42));
    painter.drawLine(QPointF(s * 0.62, s * 0.24), QPointF(s * 0.98, s * 0.24));
  } else if (name == "calendar.circle.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, s, s));
    // The page is cut out of the disc.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode erases wherever something is painted, whatever the colour. The page has no brush,
    // so just its strokes are cut.
    drawCalendarPage(painter, {s * 0.22, s * 0.2}, s * 0.56, Qt::transparent);
  } else if (name == "clock") {
    painter.setPen(pen);
    // Inset by half the pen, or the stroke would be clipped at the box edge: side 20 gives a 1.8
    // line and a circle from 0.9 to 19.1.
    painter.drawEllipse(QRectF(line / 2, line / 2, s - line, s - line));
    painter.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.24));
    painter.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.68, s * 0.6));
  } else if (name == "location") {
    painter.setPen(pen);
    QPainterPath arrow;
    arrow.moveTo(s * 0.9, s * 0.1);
    arrow.lineTo(s * 0.1, s * 0.45);
    arrow.lineTo(s * 0.5, s * 0.52);
    arrow.lineTo(s * 0.58, s * 0.9);
    arrow.closeSubpath();
    painter.drawPath(arrow);
  }
}

bool isOwn(std::string_view name) {
  return name == "calendar" || name == "calendar.badge.plus" || name == "calendar.circle.fill" ||
         name == "clock" || name == "location";
}

} // namespace

QPixmap CalendarSheetSymbol::pixmap(std::string_view name, double points, const QColor& color) {
  // Rounded up to whole units: 12.5 points gives a side of 13 and an image of 26 by 26 pixels,
  // which the ratio of 2 lets the painter address as 13 by 13.
  const int side = static_cast<int>(std::ceil(points));
  QPixmap image(QSize(side, side) * 2);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isOwn(name))
    drawOwn(painter, name, side, color);
  else
    SymbolGlyph::draw(painter, name, QRectF(0, 0, side, side), points, QFont::Normal, color);
  return image;
}

} // namespace orv
