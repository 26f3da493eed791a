/*
 * Wraps a paragraph with QTextLayout and either measures it or draws it. Both ways go through the
 * same layout step, so a measured height matches the drawn one as long as text, font, width,
 * spacing and formats are the same.
 */
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

#include <QPainter>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Spacing goes between lines and not after the last: three lines of 20 with spacing 5 start at 0,
// 25 and 50 and give a height of 70. A width below 1 is raised to 1.
QSizeF claudeLayOut(QTextLayout& layout, double width, double lineSpacing) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0, widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1.0));
    if (y > 0)
      y += lineSpacing;
    line.setPosition({0, y});
    widest = std::max(widest, line.naturalTextWidth());
    y += line.height();
  }
  layout.endLayout();
  return {widest, y};
}

} // namespace

// Sizes are rounded to whole pixels, 13.5 to 14, and never fall below 1.
QFont ClaudeText::font(double size, QFont::Weight weight, bool serif) {
  QFont f = serif ? QFont(QStringLiteral("serif")) : QFont();
  if (serif)
    f.setStyleHint(QFont::Serif);
  // One design point is one pixel of the canvas, which the screen scales as a whole.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setWeight(weight);
  return f;
}

QSizeF ClaudeText::size(const QString& text, const QFont& font, double width, double lineSpacing,
                        const QList<QTextLayout::FormatRange>& formats) {
  QTextLayout layout(text, font);
  layout.setFormats(formats);
  return claudeLayOut(layout, width, lineSpacing);
}

double ClaudeText::draw(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font,
                        double width, double lineSpacing, const QColor& colour,
                        const QList<QTextLayout::FormatRange>& formats) {
  QTextLayout layout(text, font);
  layout.setFormats(formats);
  const QSizeF size = claudeLayOut(layout, width, lineSpacing);
  painter.save();
  // The pen colours the text wherever a format range sets no foreground of its own.
  painter.setPen(colour);
  layout.draw(&painter, topLeft);
  painter.restore();
  return size.height();
}

} // namespace orv
