/*
 * Fills the bar from 1.1 to 17.9 of the 20-high item, or draws nothing when the caret is off.
 */
#include "app/onboarding/mockups/mail/views/GmailCaret.h"

#include "app/onboarding/mockups/mail/views/GmailPalette.h"

#include <QPainter>

namespace orv {

void GmailCaret::paint(QPainter& painter, QPointF topLeft) const {
  if (on)
    painter.fillRect(QRectF(topLeft + QPointF(1, 1.1), QSizeF(1.5, 16.8)), GmailPalette::text());
}

} // namespace orv
