/*
 * Fits the laptop into a box from one derived length, the screen width, and places the wallpaper
 * glows as fractions of the canvas size.
 */
#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"

#include <algorithm>

namespace orv {

double OnboardingDesktopGeometry::screenWidth(double boxWidth, double boxHeight) {
  // In a 1000 × 500 box the height allows 667.6 and the width 865.2, so the height decides.
  return std::max(120.0, std::min(0.94 * boxHeight / 0.704, 0.94 * boxWidth / 1.0865));
}

ScreenRect OnboardingDesktopGeometry::laptopRect(double boxWidth, double boxHeight) {
  const double s = screenWidth(boxWidth, boxHeight);
  const double w = 1.0865 * s, h = 0.704 * s;
  return {(boxWidth - w) / 2, (boxHeight - h) / 2, w, h};
}

std::array<OnboardingDesktopGeometry::Glow, 4> OnboardingDesktopGeometry::wallpaperGlows() {
  constexpr double W = canvasWidth, H = canvasHeight;
  return {{{1.25 * W, 0.75 * H, -0.28 * W, 0.32 * H, -24, 0.045 * W},
           {1.1 * W, 0.6 * H, 0.34 * W, -0.05 * H, 28, 0.05 * W},
           {1.4 * W, 0.5 * H, 0.05 * W, 0.6 * H, -10, 0.06 * W},
           {0.5 * W, 0.28 * H, 0.38 * W, 0.36 * H, -30, 0.04 * W}}};
}

} // namespace orv
