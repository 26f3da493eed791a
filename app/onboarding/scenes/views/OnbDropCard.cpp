/*
 * Paints the card by scaling the painter about the card's top centre, then filling the outline and
 * handing the body to the `content` callback. The callback runs under the same opacity and scale,
 * so it lays itself out in unscaled coordinates and fades and grows with the card.
 */
#include "app/onboarding/scenes/views/OnbDropCard.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

QRectF OnbDropCard::contentRect(QPointF topLeft) const {
  // A 200 × 100 card at the origin gives a body of 168 × 60 at (16, 28).
  return QRectF(topLeft, size()).adjusted(16, 28, -16, -12);
}

void OnbDropCard::paint(QPainter& p, QPointF topLeft) const {
  if (visible <= 0)
    return; // invisible, though it keeps its layout size
  const QRectF card(topLeft, size());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Only the opacity is capped: at `visible` 1.05 the card is fully opaque and its scale reaches
  // 1.004.
  p.setOpacity(p.opacity() * std::min(1.0, visible));
  // Grows from its top centre.
  const QPointF anchor(card.center().x(), card.top());
  p.translate(anchor);
  p.scale(scale(), scale());
  p.translate(-anchor);
  // Square at the top, rounded 18 at the bottom.
  const double r = std::min({18.0, card.width() / 2, card.height() / 2});
  QPainterPath shape;
  shape.moveTo(card.topLeft());
  shape.lineTo(card.topRight());
  shape.lineTo(card.right(), card.bottom() - r);
  shape.quadTo(card.bottomRight(), QPointF(card.right() - r, card.bottom()));
  shape.lineTo(card.left() + r, card.bottom());
  shape.quadTo(card.bottomLeft(), QPointF(card.left(), card.bottom() - r));
  shape.closeSubpath();
  p.fillPath(shape, Qt::black);
  if (content) {
    p.setPen(Qt::white);
    content(p, contentRect(topLeft));
  }
  p.restore();
}

} // namespace orv
