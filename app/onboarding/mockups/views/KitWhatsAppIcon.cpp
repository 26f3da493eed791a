/*
 * Layers the chat icon from one square: a filled bubble, a smaller outline of the same shape
 * inside it, and the handset glyph on top.
 */
#include "app/onboarding/mockups/views/KitWhatsAppIcon.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/mockups/views/ChromeColors.h"
#include "app/onboarding/mockups/views/KitWhatsAppBubble.h"

#include <QPainter>

#include <algorithm>

namespace orv {

QRectF KitWhatsAppIcon::square(const QRectF& offered) {
  const double s = std::min(offered.width(), offered.height());
  return {offered.topLeft(), QSizeF(s, s)};
}

void KitWhatsAppIcon::paint(QPainter& painter, const QRectF& offered) {
  const QRectF sq = square(offered);
  const double s = sq.width();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(KitWhatsAppBubble::path(sq), ChromeColors::rgb(0x25D366));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ChromeColors::white(), 0.07 * s));
  // Taken off every side, so the outlined bubble is built for a square 0.76 s wide and its tail
  // shrinks with it.
  const double inset = 0.12 * s;
  painter.drawPath(KitWhatsAppBubble::path(sq.adjusted(inset, inset, -inset, -inset)));
  SymbolGlyph::draw(painter, "phone.fill", sq, 0.36 * s, QFont::Bold, ChromeColors::white());
  painter.restore();
}

} // namespace orv
