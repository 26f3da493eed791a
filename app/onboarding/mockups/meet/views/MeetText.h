#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// Text as the call draws it: the system font at a design size, one-line runs placed by their
// alignment in a box, and wrapped paragraphs with extra space between their lines.
struct MeetText {
  static QFont font(double size, QFont::Weight weight = QFont::Normal);
  static double width(const QString& text, const QFont& font);
  static double lineHeight(const QFont& font);
  static void draw(QPainter& painter, const QRectF& box, int flags, const QString& text,
                   const QFont& font, const QColor& colour);
  // Wraps `text` at words to `width` from `topLeft`, `lineSpacing` between lines; the last
  // `tailLength` characters take `tailColour` (the caret). Returns the height used (draws
  // nothing without a painter).
  static double wrapped(QPainter* painter, QPointF topLeft, double width, const QString& text,
                        const QFont& font, const QColor& colour, double lineSpacing,
                        int tailLength = 0, const QColor& tailColour = {});
};

} // namespace orv
