/*
 * Draws the text in a line inset by 16 on each side, 484 wide in the 516-wide window. The rule
 * fills the last point inside the 40, so fields stacked 40 apart don't overlap.
 */
#include "app/onboarding/mockups/mail/views/GmailField.h"

#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QPainter>

namespace orv {

void GmailField::paint(QPainter& painter, QPointF topLeft, double windowWidth) const {
  const QRectF line(topLeft + QPointF(16, 0), QSizeF(windowWidth - 32, height));
  GmailText::draw(painter, line, text, GmailText::font(14), GmailPalette::text());
  painter.fillRect(QRectF(line.left(), line.bottom() - 1, line.width(), 1),
                   GmailPalette::fieldRule());
}

} // namespace orv
