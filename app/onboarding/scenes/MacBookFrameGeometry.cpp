/*
 * Places the parts that hang on another part's rectangle: the notch follows screen(), the camera
 * the notch, and the groove base(), so moving one of those carries its dependants along.
 */
#include "app/onboarding/scenes/MacBookFrameGeometry.h"

#include <algorithm>

namespace orv {

ScreenRect MacBookFrameGeometry::notch() const {
  const ScreenRect s = screen();
  const double width = 0.145 * w;
  return {s.midX() - width / 2, s.y, width, 0.0212 * w};
}

ScreenRect MacBookFrameGeometry::camera() const {
  const double d = 0.0045 * w;
  const ScreenRect n = notch();
  return {n.midX() - d / 2, n.midY() - d / 2, d, d};
}

double MacBookFrameGeometry::rimWidth() const {
  // The floor takes over below w = 375, where 0.0016 · w drops under 0.6.
  return std::max(0.0016 * w, 0.6);
}

ScreenRect MacBookFrameGeometry::groove() const {
  const ScreenRect b = base();
  const double width = 0.16 * w;
  return {b.midX() - width / 2, b.y, width, 1 + 0.0055 * w};
}

} // namespace orv
