#pragma once

#include "platform/screens/ScreenRect.h"

namespace orv {

// The mock notch island's layout in canvas points for wing widths L and R: a 30-point strip
// whose 118-point notch gap is always centred on the canvas's x = 380.
struct OnboardingNotchIslandGeometry {
  double leftWidth = 0;
  double rightWidth = 0;

  static constexpr double height = 30;
  static constexpr double gapWidth = 118;
  static constexpr double ear = 7;
  static constexpr double cornerRadius = 10;
  static constexpr double hiddenScaleX = 0.45;
  static constexpr double hiddenScaleY = 0.6;

  double width() const { return leftWidth + 14 + gapWidth + rightWidth; }
  // The island in the canvas.
  ScreenRect frame() const;
  // The gap's centre from the island's left edge (the scale anchor's x).
  double gapCentre() const { return leftWidth + 66; }
  // The wing content frames in the canvas (not clipped: content may draw beyond them).
  ScreenRect leftWing() const;
  ScreenRect rightWing() const;
};

} // namespace orv
