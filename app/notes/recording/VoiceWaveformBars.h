#pragma once

#include <functional>
#include <vector>

namespace orv {

// The recording waveform's bar levels: the microphone level is smoothed, weighted towards the
// middle bars, mixed with a slow idle motion, and each bar rises by 35 % and falls by 12 % of
// its remaining distance per update (60 a second). Heights are fractions of the tallest bar.
class VoiceWaveformBars {
public:
  static constexpr int initialBars = 24;
  static constexpr double initialLevel = 0.08;
  static constexpr double floorLevel = 0.04;
  static constexpr double glowThreshold = 0.05;

  // `barCount` is 0 or an even number of at most the bars held before the first update.
  explicit VoiceWaveformBars(int barCount = initialBars) : barCount_(barCount) {}

  // One update with the level (0 to 1); `mediaTime` is read afresh for each bar, in seconds.
  void update(double level, const std::function<double()>& mediaTime);

  const std::vector<double>& barLevels() const { return barLevels_; }
  double previousLevel() const { return previousLevel_; }
  double pulseGlow() const { return pulseGlow_; }
  bool glowVisible() const { return pulseGlow_ > glowThreshold; }
  int barCount() const { return barCount_; }
  // The drawn height of bar `i` in points.
  double barHeight(size_t i, double maxBarHeight, double minBarHeight) const;
  // The centre weight of bar `i` of `count`.
  static double centreWeight(int i, int count);

private:
  int barCount_;
  std::vector<double> barLevels_ = std::vector<double>(initialBars, initialLevel);
  double previousLevel_ = 0;
  double pulseGlow_ = 0;
};

} // namespace orv
