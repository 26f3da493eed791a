#pragma once

#include <optional>

namespace orv {

// The writing wings' motion as functions of the time since they appeared (none: standing
// still, as under reduce motion): six bars rising and falling once every 1.1 s, 0.09 s apart,
// a line sweeping along the bottom edge every 1.4 s and a bright band crossing "Writing" every
// 1.6 s.
struct NotchWingsMotion {
  static constexpr int barCount = 6;

  // 0 to 1: the triangle of the bar's 1.1 s cycle through the standard ease-in-out.
  static double dotLevel(int index, std::optional<double> time);
  // Vertical scale 0.5 + 1.7 v and opacity 0.45 + 0.55 v (1 when standing still).
  static double dotScale(int index, std::optional<double> time);
  static double dotOpacity(int index, std::optional<double> time);

  struct Sweep {
    double x = 0;      // left edge of the line, from the pill's left edge
    double length = 0; // 0.4 of the pill's width less 16
  };
  static Sweep writingSweep(double time, double pillWidth);
  // The shimmer mask's shift: (t mod 1.6) / 1.6 x 2W, W the text's width (at least 1).
  static double shimmerOffset(double time, double textWidth);
};

} // namespace orv
