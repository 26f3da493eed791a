#pragma once

#include "platform/screens/ScreenRect.h"

#include <array>

namespace orv {

// The desktop canvas every scene on the drawn Mac draws in (points, origin top-left), and how
// the laptop that shows it is fitted into a box.
struct OnboardingDesktopGeometry {
  static constexpr double canvasWidth = 760;
  static constexpr double canvasHeight = 493.24; // 0.649 × 760
  static constexpr double menuBarHeight = 18.62;
  static constexpr double notchCentreX = 380;

  // The laptop's screen width in a W × H box: 94 % of the limiting side, never below 120.
  static double screenWidth(double boxWidth, double boxHeight);
  // The laptop (1.0865s × 0.704s) centred in the box; it may overhang a small box.
  static ScreenRect laptopRect(double boxWidth, double boxHeight);
  // The menu bar's height on a screen `screenWidth` points wide.
  static double menuBarHeightOn(double screenWidth) {
    return menuBarHeight * screenWidth / canvasWidth;
  }

  // One of the wallpaper's four soft ellipses, in canvas points: the size, its centre's offset
  // from the canvas centre (y down), its rotation (degrees) and blur radius.
  struct Glow {
    double width, height, offsetX, offsetY, rotation, blurRadius;
  };
  static std::array<Glow, 4> wallpaperGlows();
};

} // namespace orv
