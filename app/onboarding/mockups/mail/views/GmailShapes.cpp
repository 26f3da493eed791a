#include "app/onboarding/mockups/mail/views/GmailShapes.h"

#include <QPainter>

namespace orv {

QPainterPath GmailShapes::rounded(const QRectF& r, double tl, double tr, double br, double bl) {
  QPainterPath p;
  p.moveTo(r.left() + tl, r.top());
  p.lineTo(r.right() - tr, r.top());
  if (tr > 0)
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
  p.lineTo(r.right(), r.bottom() - br);
  if (br > 0)
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  p.lineTo(r.left() + bl, r.bottom());
  if (bl > 0)
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  p.lineTo(r.left(), r.top() + tl);
  if (tl > 0)
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
  p.closeSubpath();
  return p;
}

void GmailShapes::fillRounded(QPainter& painter, const QRectF& rect, double radius,
                              const QColor& fill) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, fill);
}

void GmailShapes::shadow(QPainter& painter, const QPainterPath& path, const QColor& colour,
                         double radius, QPointF offset) {
  constexpr int rings = 4;
  const QPainterPath moved = path.translated(offset);
  QColor layer = colour;
  layer.setAlphaF(colour.alphaF() / (rings + 1));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(moved, layer);
  painter.setBrush(Qt::NoBrush);
  for (int i = 1; i <= rings; ++i) {
    painter.setPen(QPen(layer, 2 * radius * i / rings, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(moved);
  }
  painter.restore();
}

} // namespace orv
