/*
 * Draws one line of text and measures it with the same font, so that callers can place what
 * follows.
 */
#include "app/onboarding/scenes/views/OnbMtgText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

QSizeF OnbMtgText::draw(QPainter& p, const QFont& font, const QColor& color, QPointF topLeft,
                        const QString& text) {
  const QFontMetricsF m(font);
  p.setFont(font);
  p.setPen(color);
  // drawText takes a baseline point, hence the ascent added to the top.
  p.drawText(QPointF(topLeft.x(), topLeft.y() + m.ascent()), text);
  return {m.horizontalAdvance(text), m.height()};
}

} // namespace orv
