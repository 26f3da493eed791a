#include "app/onboarding/scenes/OnbMtgTiming.h"

#include <algorithm>
#include <cmath>

namespace orv {

double onbSmooth(double u) {
  if (std::isnan(u))
    u = 0;
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

namespace {

// The ramp from `at` over `fade`; its length is measured as (at + fade) − at so that a fade
// lost in rounding at a large `at` makes a step rather than a division by zero.
double ramp(double t, double at, double fade) {
  const double end = at + fade;
  const double length = end - at;
  if (end > at)
    return onbSmooth((t - at) / length);
  return t >= end ? 1 : 0;
}

} // namespace

OnbFade fadeWindow(double t, double inAt, double outAt, double fade) {
  const double fadeIn = ramp(t, inAt, fade);
  const double fadeOut = ramp(t, outAt, fade);
  return {(1 - fadeOut) * fadeIn, fadeIn};
}

ScreenPoint keyframePoint(std::span<const OnbKey> keys, double t) {
  if (keys.empty())
    return {};
  const OnbKey& first = keys.front();
  if (t <= first.t)
    return {first.x, first.y};
  const OnbKey& last = keys.back();
  if (keys.size() == 1 || t >= last.t)
    return {last.x, last.y};
  std::size_t i = 1;
  while (i < keys.size() && keys[i].t < t)
    ++i;
  const OnbKey& a = keys[i - 1];
  const OnbKey& b = keys[i];
  double s;
  if (b.t > a.t)
    s = onbSmooth((t - a.t) / (b.t - a.t));
  else
    s = t >= b.t ? 1 : 0;
  return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
}

} // namespace orv
