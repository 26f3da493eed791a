/*
 * Turns a microphone level and a running time into bar levels that move smoothly between updates.
 * update() smooths the level first, then derives a whole new list from the previous one, and
 * barHeight() scales the stored values for drawing.
 */
#include "app/notes/recording/VoiceWaveformBars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv {

double VoiceWaveformBars::centreWeight(int i, int count) {
  const double h = double(count / 2);
  // The half step puts the peak between the two middle bars: of 24, bars 11 and 12 both get about
  // 0.93 and the outer ones about 0.003. A count below 2 would divide by zero.
  return std::pow(1 - std::abs(double(i) - h + 0.5) / h, 1.8);
}

void VoiceWaveformBars::update(double level, const std::function<double()>& mediaTime) {
  const double s = previousLevel_ + (level - previousLevel_) * 0.25;
  previousLevel_ = s;
  pulseGlow_ = s;
  std::vector<double> next;
  next.reserve(size_t(std::max(0, barCount_)));
  for (int i = 0; i < barCount_; ++i) {
    const double t = mediaTime();
    const double w = centreWeight(i, barCount_);
    const double a = 0.15 * std::sin(0.7 * i + 3 * t);
    const double b = std::sin(1.3 * i + 5.5 * t);
    const double idle = (0.08 * b + a) * 0.5 + 0.06;
    const double active = (0.85 + 0.3 * a) * s * w;
    const double target = idle > active ? idle : active;
    const double shaped = (0.3 + 0.7 * w) * target;
    const double c = size_t(i) < barLevels_.size() ? barLevels_[size_t(i)] : initialLevel;
    const double k = shaped > c ? 0.35 : 0.12;
    next.push_back(std::max(c + (shaped - c) * k, floorLevel));
  }
  barLevels_ = std::move(next);
}

double VoiceWaveformBars::barHeight(size_t i, double maxBarHeight, double minBarHeight) const {
  return std::max(minBarHeight, barLevels_.at(i) * maxBarHeight);
}

} // namespace orv
