/*
 * Paints a tab from left to right, icon and then label in one shared colour, and adds the bar
 * along the lower edge when the tab is active.
 */
#include "app/onboarding/mockups/mail/views/GmailTab.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QPainter>

namespace orv {

void GmailTab::paint(QPainter& painter, QPointF topLeft) const {
  const QColor& colour = active ? GmailPalette::blue() : GmailPalette::icon();
  const double midY = topLeft.y() + height / 2;
  GmailGlyph{d, 20}.paint(painter, {topLeft.x() + 18, midY - 10}, colour);
  // 54 is the 18 + 20 + 16 already used on the left, so the label's frame ends at the tab's right
  // edge.
  GmailText::draw(painter, QRectF(topLeft.x() + 18 + 20 + 16, topLeft.y(), width - 54, height),
                  title, GmailText::font(14, QFont::Medium), colour);
  if (active)
    painter.fillPath(GmailShapes::rounded(
                         QRectF(topLeft.x() + 8, topLeft.y() + height - 3, width - 16, 3), 3, 0),
                     GmailPalette::blue());
}

} // namespace orv
