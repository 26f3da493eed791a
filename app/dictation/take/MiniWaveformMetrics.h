#pragma once

namespace orv {

// Geometry of a level meter row: 0 to 10 bars.
struct MiniWaveformMetrics {
  int barCount = 0;
  double barWidth = 0;
  double barSpacing = 0;
  double minBarHeight = 0;
  double maxBarHeight = 0;

  static MiniWaveformMetrics standardPanel() { return {10, 3, 4, 3, 18}; }
  static MiniWaveformMetrics quickPanel() { return {6, 2.5, 4, 2.5, 11}; }
  static MiniWaveformMetrics takeSection() { return {5, 2, 2, 2, 10}; }
};

} // namespace orv
