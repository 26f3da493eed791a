/*
 * Lays out the hint by measuring its three pieces, centring their total width, then drawing them
 * left to right while `x` advances. The words and the keycap use different font sizes, so both are
 * centred vertically in a shared row height. The caller supplies `shown`, which drives both the
 * fade and the slide.
 */
#include "app/onboarding/scenes/views/OnbHint.h"

#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {
namespace {

const QColor hintAccent("#BEF264");

} // namespace

double OnbHint::height() {
  return QFontMetricsF(Palette::font(11, QFont::DemiBold)).height();
}

void OnbHint::paint(QPainter& p, double y, double shown) const {
  if (shown <= 0)
    return;
  const QFont font = Palette::font(11, QFont::DemiBold);
  const QFont keyFont = Palette::font(10, QFont::DemiBold);
  const QFontMetricsF fm(font), km(keyFont);
  const QString before = "Done talking? Tap", after = "once";
  const double keyWidth = km.horizontalAdvance(key) + 10;
  const double keyHeight = km.height() + 2;
  const double total =
      fm.horizontalAdvance(before) + 5 + keyWidth + 5 + fm.horizontalAdvance(after);
  const double h = std::max(fm.height(), keyHeight);
  double x = (width - total) / 2;
  // At `shown` 0.25 the line sits 3 points above its final place and settles at `y` when fully
  // shown.
  const double top = y - 4 * (1 - shown);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(p.opacity() * shown);
  p.setPen(hintAccent);
  p.setFont(font);
  // The extra point is slack for the text box only; `x` moves on by the measured width.
  p.drawText(QRectF(x, top, fm.horizontalAdvance(before) + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
             before);
  x += fm.horizontalAdvance(before) + 5;
  const QRectF keyFrame(x, top + (h - keyHeight) / 2, keyWidth, keyHeight);
  p.setPen(QPen(hintAccent, 1));
  // The half-point inset keeps the 1-point outline inside the key's measured frame.
  p.drawRoundedRect(keyFrame.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
  p.setFont(keyFont);
  p.drawText(keyFrame, Qt::AlignCenter, key);
  x += keyWidth + 5;
  p.setFont(font);
  p.drawText(QRectF(x, top, fm.horizontalAdvance(after) + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
             after);
  p.restore();
}

} // namespace orv
