#pragma once

namespace orv {

// The processing bar's fill after t seconds: 85 % eased in over 2 s, then creeping to at most
// 92 %; it never shows 100 %.
struct PillProgressBar {
  static double progress(double t);
};

} // namespace orv
