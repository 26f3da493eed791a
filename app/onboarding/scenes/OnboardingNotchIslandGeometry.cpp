/*
 * Places the island so that its gap stays fixed while the wings grow outwards.
 */
#include "app/onboarding/scenes/OnboardingNotchIslandGeometry.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"

namespace orv {

ScreenRect OnboardingNotchIslandGeometry::frame() const {
  return {OnboardingDesktopGeometry::notchCentreX - gapCentre(), 0, width(), height};
}

ScreenRect OnboardingNotchIslandGeometry::leftWing() const {
  // With leftWidth 50 the frame starts at 264 and this wing spans 281 to 321, the gap's left edge.
  return {frame().x + 17, 0, leftWidth - 10, height};
}

ScreenRect OnboardingNotchIslandGeometry::rightWing() const {
  return {frame().maxX() - 17 - (rightWidth - 10), 0, rightWidth - 10, height};
}

} // namespace orv
