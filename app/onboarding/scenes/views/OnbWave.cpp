/*
 * Computes the input level for a small bar meter and draws that meter scaled. The owner keeps the
 * bar heights and hands them to paint(), which stores nothing; settled() makes the heights for a
 * still picture.
 */
#include "app/onboarding/scenes/views/OnbWave.h"

#include "app/dictation/take/views/PanelDrawing.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/scenes/views/OnbTimeBase.h"

#include <QPainter>

#include <cmath>

namespace orv {

float OnbWave::level(double t, bool animated) {
  if (!animated)
    return 0.5f;
  const double g = OnbTimeBase::onGrid(t, interval);
  // The sine and cosine product stays within ±1, so the level stays between 0.20 and 0.90. Time
  // held on the grid gives calls within one frame the same level.
  return float(0.55 + 0.35 * std::sin(5.3 * g) * std::cos(2.1 * g));
}

QSizeF OnbWave::naturalSize() const {
  const int n = metrics.barCount;
  // Gaps lie only between bars: 5 bars of 2 with gaps of 1 take 5 × 2 + 4 × 1 = 14. The max keeps
  // a count of zero from adding a negative gap.
  return {n * metrics.barWidth + std::max(0, n - 1) * metrics.barSpacing, metrics.maxBarHeight};
}

MiniWaveformLevels OnbWave::settled(double level, int barCount) {
  MiniWaveformLevels levels;
  for (int i = 0; i < 200; ++i)
    levels.tick(level, barCount);
  return levels;
}

void OnbWave::paint(QPainter& p, const QRectF& frame, const MiniWaveformLevels& levels,
                    bool centred) const {
  const QSizeF scaled = size();
  const double left = centred ? frame.center().x() - scaled.width() / 2 : frame.left();
  const QPointF centre(left + scaled.width() / 2, frame.center().y());
  const QSizeF natural = naturalSize();
  p.save();
  // With the origin at the centre, the bars can be laid out at natural size and grow evenly to
  // both sides.
  p.translate(centre);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  PanelDrawing::drawBars(p, QRectF(QPointF(-natural.width() / 2, -natural.height() / 2), natural),
                         levels, metrics, OnboardingColors::accent(), 10);
  p.restore();
}

} // namespace orv
