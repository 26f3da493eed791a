/*
 * Makes the mock-up's fonts, measures texts by their advance and draws them on one line; measuring
 * and drawing agree when both get the same font.
 */
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

QFont GmailText::font(double points, QFont::Weight weight, double tracking) {
  QFont f = Palette::font(points, weight);
  if (tracking != 0)
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
  return f;
}

QFont GmailText::bodyFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(14);
  return f;
}

double GmailText::width(const QString& text, const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

// Leaves the painter's font and pen changed. Without `elide`, a text wider than `frame` runs past
// its edge, since clipping is switched off.
QString GmailText::draw(QPainter& painter, const QRectF& frame, const QString& text,
                        const QFont& font, const QColor& colour, Qt::Alignment align, bool elide) {
  const QString shown =
      elide ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, frame.width()) : text;
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(frame, int(align) | Qt::TextSingleLine | Qt::TextDontClip, shown);
  return shown;
}

} // namespace orv
