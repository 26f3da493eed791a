/*
 * Draws a row of dots, each a function of its index and the time alone, with no state kept between
 * frames.
 */
#include "app/onboarding/scenes/views/OnbRippleDots.h"

#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/scenes/views/OnbTimeBase.h"

#include <QPainter>

#include <cmath>

namespace orv {

OnbRippleDots::Dot OnbRippleDots::dot(int i, double t) const {
  const double x = i * (3 + spacing);
  if (!animated)
    return {QRectF(x, 0, 3, 6), 0.8};
  // `s` runs from 0 to 1, and each dot lags the one before by 0.9 radians.
  const double s = 0.5 + 0.5 * std::sin(6 * OnbTimeBase::onGrid(t, interval) - 0.9 * i);
  // Heights run from 3.6 to 13.2 about the row's middle, so a full dot passes the 6 tall row by
  // 3.6 each way.
  const double h = 6 * (0.6 + 1.6 * s);
  return {QRectF(x, 3 - h / 2, 3, h), 0.5 + 0.5 * s};
}

void OnbRippleDots::paint(QPainter& p, const QRectF& frame, double t) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(OnboardingColors::accent());
  const QPointF origin(frame.left(), frame.center().y() - size().height() / 2);
  const double base = p.opacity();
  for (int i = 0; i < count; ++i) {
    const Dot d = dot(i, t);
    p.setOpacity(base * d.opacity);
    p.drawRoundedRect(d.frame.translated(origin), 1.5, 1.5);
  }
  p.restore();
}

} // namespace orv
