#include "app/onboarding/mockups/chat/views/WhatsAppDoodle.h"

#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

void doodleDot(QPainterPath& p, double x, double y) {
  p.moveTo(x, y);
  p.lineTo(x + 0.01, y); // the round caps make a dot of it
}

void doodleChevron(QPainterPath& p, const QRectF& box, bool pointsUp) {
  const double tip = pointsUp ? box.top() : box.bottom(),
               ends = pointsUp ? box.bottom() : box.top();
  p.moveTo(box.left(), ends);
  p.lineTo(box.center().x(), tip);
  p.lineTo(box.right(), ends);
}

QPainterPath makeDoodleTile() {
  QPainterPath p;
  // Smiling face.
  p.addEllipse(QRectF(18, 20, 24, 24));
  doodleDot(p, 24, 30);
  doodleDot(p, 36, 30);
  p.moveTo(25, 37);
  p.quadTo(30, 41.5, 35, 37); // sags 2.25 at its middle
  // Five-pointed star in (75, 18, 26 × 24).
  {
    const QPointF c(88, 31);
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 == 0 ? 13 : 5.4;
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const QPointF v(c.x() + r * std::cos(a), c.y() + (i % 2 == 0 ? 12.6 : 5.4) * std::sin(a));
      if (i == 0)
        p.moveTo(v);
      else
        p.lineTo(v);
    }
    p.closeSubpath();
  }
  // Calendar.
  p.addRoundedRect(QRectF(150, 16, 34, 24), 5, 5);
  p.moveTo(150, 24);
  p.lineTo(184, 24);
  p.moveTo(160, 16);
  p.lineTo(160, 11);
  p.moveTo(174, 16);
  p.lineTo(174, 11);
  // Eye: a lens bulging 10.5 each way (a cubic's middle reaches 3/4 of its control offset).
  p.moveTo(20, 96);
  p.cubicTo(27, 82, 43, 82, 50, 96);
  p.cubicTo(43, 110, 27, 110, 20, 96);
  p.closeSubpath();
  p.addEllipse(QRectF(31, 92, 8, 8));
  // Heart in (92, 76, 24 × 22).
  p.moveTo(104, 98);
  p.cubicTo(98, 93, 92, 89, 92, 83);
  p.cubicTo(92, 77, 101, 74, 104, 82);
  p.cubicTo(107, 74, 116, 77, 116, 83);
  p.cubicTo(116, 89, 110, 93, 104, 98);
  p.closeSubpath();
  // Play triangle.
  p.moveTo(160, 80);
  p.lineTo(180, 92);
  p.lineTo(160, 104);
  p.closeSubpath();
  // Ring.
  p.addEllipse(QRectF(189, 113, 14, 14));
  // Mug: a trapezoid body wider at the top, a handle bulging 4.5 to the right.
  p.moveTo(18, 160);
  p.lineTo(46, 160);
  p.lineTo(42, 186);
  p.lineTo(22, 186);
  p.closeSubpath();
  p.moveTo(46, 166);
  p.cubicTo(52, 166, 52, 176, 46, 176);
  // Waves.
  for (double y : {150.0, 170.0}) {
    p.moveTo(84, y);
    p.cubicTo(90, y + 16, 98, y + 16, 104, y + 6);
    p.cubicTo(110, y - 4, 118, y - 2, 124, y + 6);
  }
  // Upload arrow.
  p.moveTo(160, 150);
  p.lineTo(160, 190);
  doodleChevron(p, QRectF(150, 150, 20, 10), true);
  p.moveTo(146, 190);
  p.lineTo(174, 190);
  // Dots.
  p.addEllipse(QRectF(115, 121, 6, 6));
  p.addEllipse(QRectF(57.5, 125.5, 5, 5));
  // Spark.
  p.moveTo(200, 60);
  p.lineTo(206, 66);
  p.moveTo(206, 60);
  p.lineTo(200, 66);
  // Arch rising 4.5.
  p.moveTo(58, 60);
  p.cubicTo(62, 54, 70, 54, 74, 60);
  // Caret.
  doodleChevron(p, QRectF(130, 198, 16, 8), true);
  return p;
}

} // namespace

const QPainterPath& WhatsAppDoodle::tile() {
  static const QPainterPath path = makeDoodleTile();
  return path;
}

std::vector<QPointF> WhatsAppDoodle::tileOrigins(QSizeF size) {
  const auto count = [](double side) {
    if (!std::isfinite(side) || side < 0)
      side = 0;
    return int(std::ceil(side / tileSide)) + 1;
  };
  const int columns = count(size.width()), rows = count(size.height());
  std::vector<QPointF> origins;
  origins.reserve(size_t(columns) * size_t(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      origins.emplace_back(c * tileSide, r * tileSide);
  return origins;
}

const QPainterPath& WhatsAppDoodle::strokedTile() {
  static const QPainterPath outline = [] {
    QPainterPathStroker stroker;
    stroker.setWidth(1.6);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(10);
    QPainterPath path = stroker.createStroke(tile());
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
  }();
  return outline;
}

void WhatsAppDoodle::paint(QPainter& painter, const QRectF& rect) {
  // The tile's stroke is outlined once and filled per tile: the same pixels as stroking the
  // tile path with a 1.6 pen, without working the stroke out twenty times a frame.
  const QPainterPath& outline = strokedTile();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(WhatsAppPalette::rgb(0xFFFFFF, 0.035));
  for (const QPointF& origin : tileOrigins(rect.size())) {
    painter.save();
    painter.translate(rect.topLeft() + origin);
    painter.drawPath(outline);
    painter.restore();
  }
  painter.restore();
}

} // namespace orv
