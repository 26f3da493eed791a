#pragma once

namespace orv {

// One key of a scene's pointer path: at `t` seconds into the loop the pointer's tip is at
// (x, y) in the 520 × 337.48 design space of a meeting-scene layer. A path is a fixed list of
// keys with non-decreasing times, read only through keyframePoint.
struct OnbKey {
  double t = 0;
  double x = 0;
  double y = 0;
  bool operator==(const OnbKey&) const = default;
};

} // namespace orv
