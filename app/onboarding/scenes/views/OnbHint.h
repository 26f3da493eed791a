#pragma once

#include <QString>

class QPainter;

namespace orv {

// "Done talking? Tap [Fn] once" (the configured Fn key) in the fixed accent on one line, centred in
// 760 points; it keeps its width while off (transparent, 4 points higher).
struct OnbHint {
  static constexpr double width = 760;

  bool on = false;
  QString key = "Fn"; // the Fn key's name

  // Drawn with its top at `y` across the canvas, `shown` from 0 (off) to 1 (on).
  void paint(QPainter& painter, double y, double shown) const;
  void paint(QPainter& painter, double y) const { paint(painter, y, on ? 1 : 0); }
  static double height();
};

} // namespace orv
