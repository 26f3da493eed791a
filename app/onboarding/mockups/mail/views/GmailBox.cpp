/*
 * Centres the glyph by half the spare space: a 20-point icon in a 40 × 40 frame starts 10 in.
 */
#include "app/onboarding/mockups/mail/views/GmailBox.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"

namespace orv {

void GmailBox::paint(QPainter& painter, QPointF topLeft, const QBrush& fill) const {
  GmailGlyph{d, icon}.paint(painter, topLeft + QPointF((w - icon) / 2, (h - icon) / 2), fill);
}

} // namespace orv
