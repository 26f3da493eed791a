#pragma once

#include "app/onboarding/scenes/OnbKey.h"
#include "platform/screens/ScreenPoint.h"

#include <span>

namespace orv {

// How far a piece of a meeting scene is shown at a scene time: `visibility` is the whole
// window (in, hold, out), `fadeIn` the in-ramp alone.
struct OnbFade {
  double visibility = 0;
  double fadeIn = 0;
  bool operator==(const OnbFade&) const = default;
};

// u · u · (3 − 2u) with u clamped to 0...1 first; not a number counts as 0.
double onbSmooth(double u);

// A piece that eases in over `fade` seconds from `inAt` and out over `fade` seconds from
// `outAt`. With no ramp (fade 0) it is a hard step: shown from `inAt` up to, not including,
// `outAt`.
OnbFade fadeWindow(double t, double inAt, double outAt, double fade);

// The point of an eased path through `keys` at `t`: it rests on each key, eases between
// neighbours and holds outside the first and last; no keys give (0, 0).
ScreenPoint keyframePoint(std::span<const OnbKey> keys, double t);

} // namespace orv
