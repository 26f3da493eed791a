#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace orv {

// The AI-chat screen's texts: its fonts (the system face, or fontconfig's "serif") and a
// paragraph wrapped at a width with extra space between lines.
struct ClaudeText {
  static QFont font(double size, QFont::Weight weight, bool serif = false);
  // The height `text` takes wrapped at `width`; the natural width of its widest line.
  // `formats` restyle ranges of the text (the composer's caret glyph).
  static QSizeF size(const QString& text, const QFont& font, double width, double lineSpacing,
                     const QList<QTextLayout::FormatRange>& formats = {});
  // Draws it from `topLeft`; returns its height.
  static double draw(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font,
                     double width, double lineSpacing, const QColor& colour,
                     const QList<QTextLayout::FormatRange>& formats = {});
};

} // namespace orv
