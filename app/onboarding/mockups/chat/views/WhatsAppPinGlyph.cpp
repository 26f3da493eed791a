#include "app/onboarding/mockups/chat/views/WhatsAppPinGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// An upright pin in the 24-unit box: a flat head, a collar, a flared body and the needle.
QPainterPath uprightPin() {
  QPainterPath p;
  p.moveTo(8, 2);
  p.lineTo(16, 2);
  p.quadTo(17, 2, 17, 3);
  p.lineTo(17, 4);
  p.quadTo(17, 5, 16, 5);
  p.lineTo(15.5, 5);
  p.lineTo(15.5, 10);
  p.lineTo(18, 12.8);
  p.quadTo(18.6, 14, 17.4, 14);
  p.lineTo(12.8, 14);
  p.lineTo(12, 22);
  p.lineTo(11.2, 14);
  p.lineTo(6.6, 14);
  p.quadTo(5.4, 14, 6, 12.8);
  p.lineTo(8.5, 10);
  p.lineTo(8.5, 5);
  p.lineTo(8, 5);
  p.quadTo(7, 5, 7, 4);
  p.lineTo(7, 3);
  p.quadTo(7, 2, 8, 2);
  p.closeSubpath();
  return p;
}

} // namespace

void WhatsAppPinGlyph::paint(QPainter& painter, const QRectF& box, const QColor& colour) {
  static const QPainterPath pin = uprightPin();
  const double u = box.width() / 24;
  QTransform t;
  t.translate(box.left(), box.top());
  t.scale(u, u);
  t.translate(12, 12);
  t.rotate(45); // clockwise on screen
  t.translate(-12, -12);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(t.map(pin));
  painter.restore();
}

} // namespace orv
