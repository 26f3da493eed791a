/*
 * Fills SVG path data fitted to a rectangle; the member call supplies the 24 × 24 view box and a
 * square target.
 */
#include "app/onboarding/mockups/mail/views/GmailGlyph.h"

#include "app/onboarding/mockups/views/GmailSVGShape.h"

#include <QPainter>

namespace orv {

void GmailGlyph::paint(QPainter& painter, QPointF topLeft, const QBrush& brush) const {
  fill(painter, d, QRectF(0, 0, 24, 24), QRectF(topLeft, QSizeF(size, size)), brush);
}

void GmailGlyph::fill(QPainter& painter, std::string_view d, const QRectF& viewBox,
                      const QRectF& rect, const QBrush& brush) {
  QPainterPath path = GmailSVGShape{std::string(d), viewBox}.path(rect);
  // Qt's odd-even default would punch holes where solid parts overlap.
  path.setFillRule(Qt::WindingFill);
  painter.fillPath(path, brush);
}

} // namespace orv
