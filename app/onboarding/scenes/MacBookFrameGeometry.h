#pragma once

#include "platform/screens/ScreenRect.h"

namespace orv {

// Every length of the drawn laptop, a fixed fraction of the screen width w (points). Rectangles
// are top-down, in the laptop's own frame: origin at the top-left of its 1.0865w × 0.704w box.
struct MacBookFrameGeometry {
  double w = 0;

  double laptopWidth() const { return 1.0865 * w; }
  double laptopHeight() const { return 0.704 * w; }
  ScreenRect lid() const { return {0.03075 * w, 0, 1.025 * w, 0.678 * w}; }
  ScreenRect screen() const { return {0.04325 * w, 0.0125 * w, w, 0.649 * w}; }
  ScreenRect base() const { return {0, 0.678 * w, 1.0865 * w, 0.026 * w}; }
  // The notch hangs from the screen's top edge, centred.
  ScreenRect notch() const;
  ScreenRect camera() const;
  double notchEar() const { return 0.0065 * w; }
  double notchCorner() const { return 0.0085 * w; }
  double lidTopRadius() const { return 0.026 * w; }
  double lidBottomRadius() const { return 0.006 * w; }
  double screenTopRadius() const { return 0.0105 * w; }
  double screenBottomRadius() const { return 0.003 * w; }
  double bezelInset() const { return 0.0035 * w; }
  // Never thinner than 0.6 points.
  double rimWidth() const;
  double shadowBlur() const { return 0.05 * w; }
  double shadowOffsetY() const { return 0.03 * w; }
  double baseBottomRadius() const { return 0.014 * w; }
  static constexpr double highlightHeight = 0.7;
  // The opening groove, centred on the base's top edge; at least one point high.
  ScreenRect groove() const;
  double grooveRadius() const { return 0.006 * w; }
};

} // namespace orv
