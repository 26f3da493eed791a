#pragma once

#include "app/dictation/take/TimingCurve.h"
#include "base/Clock.h"

namespace orv {

// A value that moves to a target along a timing curve, read at any time from the clock: the
// frame timer only repaints, the value itself is a function of the time. Retargeting starts
// from where the value is now.
class AnimatedValue {
public:
  explicit AnimatedValue(double initial = 0) : from_(initial), to_(initial) {}

  double value(TimePoint now) const;
  double target() const { return to_; }
  bool isSettled(TimePoint now) const;

  // Moves to `target` along `curve`; with `reduceMotion` (or a zero curve) it jumps there.
  void animate(double target, const TimingCurve& curve, TimePoint now, bool reduceMotion = false);
  void set(double value);

private:
  double from_;
  double to_;
  TimingCurve curve_ = TimingCurve::linear(0);
  TimePoint start_{};
};

} // namespace orv
