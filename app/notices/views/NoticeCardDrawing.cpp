/*
 * Paints a card's background from back to front: shadow, fill, then hairline.
 */
#include "app/notices/views/NoticeCardDrawing.h"

#include "app/notices/views/NoticePalette.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

void NoticeCardDrawing::drawCard(QPainter& p, const QRectF& card, bool dark) {
  // Shadow of radius 14: a few widening, fading rounded rectangles.
  const QColor shadow = NoticePalette::cardShadow.resolved(dark);
  // Each layer has a sixth of the shadow's alpha, and they add up where they overlap, so the
  // shadow is darkest near the card. The outermost reaches 1 point above the card and 11 below.
  for (int i = 6; i >= 1; --i) {
    QColor c = shadow;
    c.setAlphaF(shadow.alphaF() / 6);
    QPainterPath s;
    s.addRoundedRect(card.adjusted(-i, -i + 5, i, i + 5), 14 + i, 14 + i);
    p.fillPath(s, c);
  }
  QPainterPath shape;
  shape.addRoundedRect(card, 14, 14);
  p.fillPath(shape, NoticePalette::windowBackground.resolved(dark));
  p.setPen(QPen(NoticePalette::hairline.resolved(dark), 0.5));
  // This call also fills with the painter's current brush, so a caller has to arrive with no brush
  // set.
  p.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 14, 14);
}

} // namespace orv
