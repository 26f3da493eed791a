#pragma once

#include "app/dictation/take/MiniWaveformMetrics.h"

#include <array>
#include <string>

namespace orv {

// The level meter's bars: a smoothed input level spread over a hump of fixed weights, bars
// rising quickly and falling slowly. No randomness; one tick per frame (60 a second).
class MiniWaveformLevels {
public:
  static constexpr int capacity = 10;

  // (1 - |i - c + 0.5| / c)^1.4 with c = barCount / 2.
  static double weight(int index, int barCount);
  // "Hearing speech" above 0.04, else "Quiet".
  static std::string accessibilityValue(float audioLevel);

  // One tick with the current input level (NaN and infinities are silence; clamped to 0..1).
  // Allocates nothing.
  void tick(double audioLevel, int barCount);
  double barHeight(int index, const MiniWaveformMetrics& metrics) const;

  const std::array<double, capacity>& barLevels() const { return barLevels_; }
  double previousLevel() const { return previousLevel_; }

private:
  std::array<double, capacity> barLevels_{};
  double previousLevel_ = 0;
};

} // namespace orv
