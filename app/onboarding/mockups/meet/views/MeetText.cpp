/*
 * Makes the fonts, measures text and draws it, either as one line aligned in a box or as a wrapped
 * paragraph. Callers measure and draw with the same font so that their layout fits. The painter's
 * font and pen are not restored after drawing, so a caller that fills shapes next has to set its
 * pen again.
 */
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orv {

QFont MeetText::font(double size, QFont::Weight weight) {
  // The canvas draws one design point per pixel before its scale.
  QFont f;
  // Pixel sizes are whole and must be above 0: 13.4 becomes 13, and 0.3, which rounds to 0,
  // becomes 1.
  f.setPixelSize(std::max(1, int(std::lround(size))));
  f.setWeight(weight);
  return f;
}

double MeetText::width(const QString& text, const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

double MeetText::lineHeight(const QFont& font) {
  return QFontMetricsF(font).height();
}

void MeetText::draw(QPainter& painter, const QRectF& box, int flags, const QString& text,
                    const QFont& font, const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, flags | Qt::TextSingleLine, text);
}

double MeetText::wrapped(QPainter* painter, QPointF topLeft, double width, const QString& text,
                         const QFont& font, const QColor& colour, double lineSpacing,
                         int tailLength, const QColor& tailColour) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  if (tailLength > 0) {
    QTextLayout::FormatRange tail;
    // The tail is counted from the end: with 10 characters and a tail of 1 it starts at 9.
    // `tailLength` must not exceed the text's length.
    tail.start = int(text.size()) - tailLength;
    tail.length = tailLength;
    tail.format.setForeground(tailColour);
    layout.setFormats({tail});
  }
  layout.beginLayout();
  double y = 0;
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines++ > 0)
      y += lineSpacing;
    line.setPosition({0, y});
    y += line.height();
  }
  layout.endLayout();
  if (painter) {
    // The pen colours the text outside the tail, whose own format overrides it.
    painter->setPen(colour);
    layout.draw(painter, topLeft);
  }
  // If no line was laid out, one line's height is returned, so the caller's column doesn't
  // collapse.
  return lines > 0 ? y : lineHeight(font);
}

} // namespace orv
