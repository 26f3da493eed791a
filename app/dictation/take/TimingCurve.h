#pragma once

namespace orv {

// How an animated value moves from 0 to 1 over time: a cubic Bézier timing curve over a
// duration, or a spring given by its response (seconds) and damping fraction. progress() is a
// pure function of the seconds since the animation began.
struct TimingCurve {
  enum class Kind { bezier, spring };
  Kind kind = Kind::bezier;
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1; // Bézier control points
  double duration = 0;                   // Bézier duration
  double response = 0.5;                 // spring
  double dampingFraction = 1;            // spring

  static TimingCurve bezier(double x1, double y1, double x2, double y2, double duration) {
    return {Kind::bezier, x1, y1, x2, y2, duration, 0, 1};
  }
  static TimingCurve easeOut(double duration) { return bezier(0, 0, 0.58, 1, duration); }
  static TimingCurve easeIn(double duration) { return bezier(0.42, 0, 1, 1, duration); }
  static TimingCurve easeInOut(double duration) { return bezier(0.42, 0, 0.58, 1, duration); }
  static TimingCurve linear(double duration) { return bezier(0, 0, 1, 1, duration); }
  static TimingCurve spring(double response, double dampingFraction) {
    return {Kind::spring, 0, 0, 1, 1, 0, response, dampingFraction};
  }

  // 0 at the start, 1 once done; a spring may overshoot on the way.
  double progress(double elapsed) const;
  // When the value may be taken as settled (a spring within 0.1 % of its target).
  double settleTime() const;
};

} // namespace orv
