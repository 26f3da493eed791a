/*
 * Draws a section heading and returns the vertical space it takes, so a caller can add the result
 * straight to its y; the text is measured with the same tracked font that draws it.
 */
#include "app/onboarding/mockups/meet/views/MeetPanelHeading.h"

#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

namespace orv {

QFont MeetPanelHeading::font() {
  QFont f = MeetText::font(13, QFont::Medium);
  // Absolute spacing is counted in pixels, so the tracking doesn't change with the font size.
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  return f;
}

double MeetPanelHeading::paint(QPainter& painter, QPointF topLeft, const QString& text) {
  const QFont f = font();
  const double height = MeetText::lineHeight(f);
  MeetText::draw(painter, QRectF(topLeft, QSizeF(MeetText::width(text, f) + 2, height)),
                 Qt::AlignLeft | Qt::AlignVCenter, text, f, MeetColors::cardSecondary());
  return height + below;
}

} // namespace orv
