/*
 * Smooths the input level first and then each bar. Both are kept between calls, so the heights
 * depend on how many ticks have run.
 */
#include "app/dictation/take/MiniWaveformLevels.h"

#include <algorithm>
#include <cmath>

namespace orv {

double MiniWaveformLevels::weight(int index, int barCount) {
  // The added half makes the hump symmetric: with 10 bars, 4 and 5 both weigh 0.9^1.4, about 0.86,
  // and the outer two about 0.04.
  const double c = barCount * 0.5;
  return std::pow(1 - std::abs(index - c + 0.5) / c, 1.4);
}

std::string MiniWaveformLevels::accessibilityValue(float audioLevel) {
  return audioLevel > 0.04f ? "Hearing speech" : "Quiet";
}

void MiniWaveformLevels::tick(double audioLevel, int barCount) {
  const double clamped = std::isfinite(audioLevel) ? std::clamp(audioLevel, 0.0, 1.0) : 0.0;
  previousLevel_ += (clamped - previousLevel_) * 0.4;
  const int n = std::clamp(barCount, 0, capacity);
  for (int i = 0; i < n; ++i) {
    double& level = barLevels_[size_t(i)];
    // With an odd count the middle bar weighs 1, so a full level would reach 1.15 without the cap.
    const double target = std::min(weight(i, n) * previousLevel_ * 1.15, 1.0);
    const double rate = target > level ? 0.5 : 0.18;
    const double next = level + (target - level) * rate;
    level = (next < 0 || std::isnan(next)) ? 0 : next;
  }
}

double MiniWaveformLevels::barHeight(int index, const MiniWaveformMetrics& m) const {
  return m.minBarHeight + (m.maxBarHeight - m.minBarHeight) * barLevels_[size_t(index)];
}

} // namespace orv
