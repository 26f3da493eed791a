/*
 * Computes an animated number on demand from a start time, two end points and a curve, so nothing
 * needs updating between frames.
 */
#include "app/dictation/take/AnimatedValue.h"

namespace orv {

double AnimatedValue::value(TimePoint now) const {
  const double p = curve_.progress(toSeconds(now - start_));
  return from_ + (to_ - from_) * p;
}

bool AnimatedValue::isSettled(TimePoint now) const {
  return toSeconds(now - start_) >= curve_.settleTime();
}

void AnimatedValue::animate(double target, const TimingCurve& curve, TimePoint now,
                            bool reduceMotion) {
  if (reduceMotion) {
    set(target);
    return;
  }
  // Taken first, because value() reads the old ends, curve and start: retargeted halfway from 0 to
  // 10, the new move begins at 5.
  from_ = value(now);
  to_ = target;
  curve_ = curve;
  start_ = now;
}

void AnimatedValue::set(double value) {
  from_ = to_ = value;
  curve_ = TimingCurve::linear(0);
}

} // namespace orv
