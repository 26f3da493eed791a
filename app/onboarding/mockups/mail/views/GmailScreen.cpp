/*
 * Scales the painter so that the whole canvas, laid out in its own units, fits the given
 * rectangle, and restores it afterwards.
 */
#include "app/onboarding/mockups/mail/views/GmailScreen.h"

#include "app/onboarding/mockups/mail/GmailScreenScale.h"
#include "app/onboarding/mockups/mail/views/GmailCanvas.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QPainter>

namespace orv {

void GmailScreen::paint(QPainter& painter, const QRectF& rect) const {
  const GmailScreenScale fit = GmailScreenScale::fitting(rect.width(), rect.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Clipped while coordinates are still the caller's; after the translate and scale `rect` would
  // mean another area.
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.translate(rect.topLeft());
  painter.scale(fit.scale, fit.scale);
  painter.setFont(GmailText::font(14));
  GmailCanvas{state, QSizeF(fit.canvasWidth, fit.canvasHeight), look}.paint(painter);
  painter.restore();
}

} // namespace orv
