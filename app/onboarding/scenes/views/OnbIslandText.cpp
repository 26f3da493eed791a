/*
 * Measures and draws one line with the same font, so the size given to layout matches what is
 * painted.
 */
#include "app/onboarding/scenes/views/OnbIslandText.h"

#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

QFont OnbIslandText::font() const {
  QFont f = Palette::font(11, QFont::Medium);
  if (mono) {
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
  }
  return f;
}

QSizeF OnbIslandText::size() const {
  const QFontMetricsF metrics(font());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void OnbIslandText::paint(QPainter& p, QPointF topLeft) const {
  const QFont f = font();
  const QFontMetricsF metrics(f);
  p.save();
  p.setFont(f);
  p.setPen(Qt::white);
  // Drawing at a point places the baseline there, so the ascent is added to make `topLeft` the top
  // of the line.
  p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
  p.restore();
}

} // namespace orv
