/*
 * Turns a progress p into positions, scales and opacities without keeping any state, so p can be
 * asked for in any order. ramp cuts out one phase of p, an easing curve shapes it, and the result
 * is scaled to points.
 */
#include "app/onboarding/flow/AccountSyncStage.h"

#include <algorithm>
#include <cmath>

namespace orv {

// With a = 0.14 and b = 0.3, p = 0.22 gives 0.5. The b > a test also avoids dividing by zero.
double AccountSyncStage::ramp(double p, double a, double b) {
  if (b > a)
    return std::clamp((p - a) / (b - a), 0.0, 1.0);
  return p >= b ? 1 : 0;
}

double AccountSyncStage::out3(double x) {
  return 1 - std::pow(1 - x, 3);
}

double AccountSyncStage::inout3(double x) {
  return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2;
}

double AccountSyncStage::back(double x) {
  return 1 + 2.1 * std::pow(x - 1, 3) + 1.1 * std::pow(x - 1, 2);
}

double AccountSyncStage::macAppear(double p) const {
  return out3(ramp(p, 0, drawEnd));
}

double AccountSyncStage::phoneAppear(double p) const {
  return out3(ramp(p, 0.04, drawEnd + 0.04));
}

double AccountSyncStage::firstRowOpacity(double p) const {
  return 0.35 * ramp(p, drawEnd, settleEnd);
}

AccountSyncStage::RowMotion AccountSyncStage::rowMotion(size_t i, double p) const {
  // Later rows start 0.04 apart but all end at settleEnd: row 2 runs from 0.22 to 0.3.
  const double s = out3(ramp(p, drawEnd + 0.04 * double(i), settleEnd));
  return {s, 8 * (1 - s)};
}

AccountSyncStage::Card AccountSyncStage::card(double p) const {
  const double d = inout3(ramp(p, settleEnd, crossEnd));
  // Zero at both ends and 1 halfway, so the arc leaves the start and landing places unchanged.
  const double lift = std::sin(M_PI * d);
  const double y0 = (stageH - macH) / 2 + 35;
  const double y1 = (stageH - phoneH) / 2 + 74;
  Card c;
  c.x = 10 + (stageW - phoneW - 2) * d;
  c.y = y0 + (y1 - y0) * d - 26 * lift;
  // Shrinks to 88 / 250 = 0.352 on landing.
  c.scale = 1 + ((phoneW - 16) / (macW - 20) - 1) * d + 0.04 * lift;
  c.opacity = ramp(p, drawEnd, settleEnd);
  c.shadowOpacity = 0.35 * lift;
  return c;
}

double AccountSyncStage::badge(double p) const {
  return back(ramp(p, landEnd, badgeEnd));
}

double AccountSyncStage::badgeScale(double p) const {
  return std::max(badge(p), 0.01);
}

double AccountSyncStage::badgeOpacity(double p) const {
  return std::min(badge(p), 1.0);
}

} // namespace orv
