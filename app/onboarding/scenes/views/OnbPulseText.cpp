/*
 * Draws a short text whose opacity follows a sine of the time, or stays full when not animated.
 */
#include "app/onboarding/scenes/views/OnbPulseText.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/scenes/views/OnbTimeBase.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orv {

double OnbPulseText::opacity(double t) const {
  if (!animated)
    return 1;
  // Swings between 0.3 and 1, so the text never vanishes; one pulse takes about 1.57 seconds.
  return 0.65 + 0.35 * std::sin(4 * OnbTimeBase::onGrid(t, interval));
}

QSizeF OnbPulseText::size() const {
  // Must stay the font that paint uses, or the size no longer fits.
  const QFontMetricsF metrics(Palette::font(10, QFont::DemiBold));
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void OnbPulseText::paint(QPainter& p, const QRectF& frame, double t) const {
  p.save();
  p.setOpacity(p.opacity() * opacity(t));
  p.setFont(Palette::font(10, QFont::DemiBold));
  p.setPen(OnboardingColors::accent());
  p.drawText(frame, Qt::AlignRight | Qt::AlignVCenter, text);
  p.restore();
}

} // namespace orv
