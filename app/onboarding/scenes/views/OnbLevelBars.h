#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The island's recording mark: a red dot and five white level bars that sway with a synthetic
// level made from the scene time `t`; the level is silent for a stretch of every ~7 s cycle,
// when the bars rest at 18 % of their 13-point height.
struct OnbLevelBars {
  static constexpr int barCount = 5;
  static constexpr double barWidth = 2.5;
  static constexpr double barHeight = 13;
  static constexpr double dotSize = 6;

  double t = 0;

  // 0 when silent, otherwise between 0.45 and 0.85.
  static double level(double t);
  // Bar i's height factor h(i) in 0...1; the bar is drawn at (0.18 + 0.82 · h) of its height.
  static double heightFactor(int i, double t);
  double barDrawnHeight(int i) const { return barHeight * (0.18 + 0.82 * heightFactor(i, t)); }
  static QSizeF size();
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
