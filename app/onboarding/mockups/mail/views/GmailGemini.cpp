/*
 * Fills the spark with a three-colour gradient that runs diagonally from the lower left to the
 * upper right and is placed by the frame. In a 24 × 24 frame at the origin it goes from (4, 20) to
 * (20, 4).
 */
#include "app/onboarding/mockups/mail/views/GmailGemini.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

void GmailGemini::paint(QPainter& painter, const QRectF& frame) {
  QLinearGradient g(frame.left() + frame.width() / 6, frame.top() + frame.height() * 5 / 6,
                    frame.left() + frame.width() * 5 / 6, frame.top() + frame.height() / 6);
  g.setColorAt(0, GmailPalette::rgb(0x1C7DF0));
  g.setColorAt(0.55, GmailPalette::rgb(0x6B8CF6));
  g.setColorAt(1, GmailPalette::rgb(0xC38CF2));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The spark's path is given in a 24 × 24 box, which is mapped to the frame.
  GmailGlyph::fill(painter, GmailIcons::spark, QRectF(0, 0, 24, 24), frame, g);
  painter.restore();
}

} // namespace orv
