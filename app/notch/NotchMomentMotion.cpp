/*
 * Turns elapsed seconds into drawing values. Most card values subtract a start time, divide by a
 * duration and feed a clamped curve, so they hold still before and after their own window; the
 * open and close progress comes from a spring instead.
 */
#include "app/notch/NotchMomentMotion.h"

#include "app/dictation/take/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace orv {

double NotchMomentMotion::clamp01(double x) {
  return std::min(std::max(x, 0.0), 1.0);
}

double NotchMomentMotion::easeOutCubic(double p) {
  return 1 - std::pow(1 - clamp01(p), 3);
}

double NotchMomentMotion::easeOutBack(double p) {
  if (p <= 0)
    return 0; // exact, where rounding would leave a trace
  // q runs from -1 to 0. The curve passes 1 on the way, peaking near 1.1 at p of about 0.58, and
  // settles on 1.
  const double q = clamp01(p) - 1;
  return 1 + 2.70158 * q * q * q + 1.70158 * q * q;
}

NotchMomentMotion::Streak NotchMomentMotion::streak(double t) {
  Streak s{};
  s.ringTrim = easeOutCubic((t - 0.3) / 0.8);
  s.ringOpacity = 1 - 0.6 * clamp01((t - 1.6) / 0.6);
  const double spark = clamp01((t - 0.45) / 0.7);
  s.sparkDistance = 18 + 16 * easeOutCubic(spark);
  // The spark runs from 0.45 s to 1.15 s and is hidden at both ends, so its resting distances of
  // 18 and 34 are never seen.
  s.sparkOpacity = (spark > 0 && spark < 1) ? 1 - spark : 0;
  s.flameScale = 0.4 + 0.6 * easeOutBack((t - 0.18) / 0.44);
  s.flameOpacity = clamp01((t - 0.15) / 0.15);
  s.roll = easeOutBack((t - 0.75) / 0.4);
  s.todayDot = easeOutBack((t - 0.9) / 0.4);
  s.todayDotLit = s.todayDot > 0.05;
  return s;
}

NotchMomentMotion::NotYou NotchMomentMotion::notYou(double t) {
  return {0.5 + 0.5 * easeOutBack((t - 0.1) / 0.4), clamp01((t - 0.3) / 0.4)};
}

NotchMomentMotion::Done NotchMomentMotion::done(double t) {
  return {easeOutCubic(t / 0.6), easeOutBack((t - 0.35) / 0.4), clamp01((t - 0.5) / 0.4)};
}

double NotchMomentMotion::openProgress(double sinceChange, bool opening, bool reduceMotion) {
  if (reduceMotion)
    return 1;
  return opening ? TimingCurve::spring(0.46, 0.74).progress(sinceChange)
                 : TimingCurve::spring(0.34, 0.86).progress(sinceChange);
}

} // namespace orv
