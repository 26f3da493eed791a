/*
 * Computes the bars purely from `t`, with no stored state, so the same time gives the same
 * picture. level() sets a common loudness, and heightFactor() shapes it per bar with a weight and
 * its own sway.
 */
#include "app/onboarding/scenes/views/OnbLevelBars.h"

#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/design/AppColor.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {
constexpr std::array<double, OnbLevelBars::barCount> levelWeights{0.55, 0.85, 1.0, 0.8, 0.6};
constexpr double levelDotGap = 6;
constexpr double levelBarGap = 2;
} // namespace

double OnbLevelBars::level(double t) {
  // The sine stays at or below -0.3 for about 2.8 s of each 7 s period.
  if (!(std::sin(0.9 * t) > -0.3))
    return 0;
  return std::abs(std::sin(7.3 * t)) * 0.4 * std::abs(std::sin(3.1 * t + 1)) + 0.45;
}

double OnbLevelBars::heightFactor(int i, double t) {
  if (i < 0 || i >= barCount)
    return 0;
  // Sways between 0.5 and 1, with a different speed and phase for each bar so they don't move in
  // step.
  const double wave = 0.75 + 0.25 * std::sin((9 + 2.3 * i) * t + 1.9 * i);
  return std::min(1.0, level(t) * levelWeights[std::size_t(i)] * wave);
}

QSizeF OnbLevelBars::size() {
  return {dotSize + levelDotGap + barCount * barWidth + (barCount - 1) * levelBarGap, barHeight};
}

void OnbLevelBars::paint(QPainter& p, QPointF topLeft) const {
  const double midY = topLeft.y() + barHeight / 2;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(OnbMtgColors::theme(AppColor::danger));
  p.drawEllipse(QRectF(topLeft.x(), midY - dotSize / 2, dotSize, dotSize));
  p.setBrush(OnbMtgColors::white(0.9));
  double x = topLeft.x() + dotSize + levelDotGap;
  for (int i = 0; i < barCount; ++i, x += barWidth + levelBarGap) {
    const double h = barDrawnHeight(i);
    // A resting bar is 2.34 high, less than its 2.5 width, so the radius follows the smaller side.
    const double radius = std::min(barWidth, h) / 2;
    p.drawRoundedRect(QRectF(x, midY - h / 2, barWidth, h), radius, radius);
  }
  p.restore();
}

} // namespace orv
