/*
 * Derives the panel, stage and card sizes from the window size once, in forWindow(); the other
 * methods clamp heights from the stored values.
 */
#include "app/onboarding/flow/OnboardingGeometry.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Checked after the clamp because std::max(NaN, 0.0) returns NaN.
double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

} // namespace

OnboardingGeometry OnboardingGeometry::forWindow(double width, double height) {
  OnboardingGeometry g;
  const bool wide = width >= wideMinimumWidth;
  const double inset = wide ? 48 : 24;
  g.panelWidth = finiteOrZero(std::max(width - inset, 0.0));
  g.panelHeight = finiteOrZero(std::max(height - inset, 0.0));
  g.stageWidth = wide ? std::round(g.panelWidth / 2) : 0; // halves away from zero
  // Taken as the remainder so both columns add up exactly: a 953 panel gives a stage of 477 and a
  // card of 476.
  g.cardWidth = g.panelWidth - g.stageWidth;
  g.compactLayout = !wide;
  g.windowHeight = height;
  return g;
}

double OnboardingGeometry::waveBarsHeight() const {
  return std::min(std::max(0.24 * panelHeight, 150.0), 220.0);
}

double OnboardingGeometry::contentVerticalPadding() const {
  return windowHeight < 560 ? 16 : 32;
}

double OnboardingGeometry::compactStageHeight() const {
  return std::min(std::max(windowHeight - 390, 72.0), 230.0);
}

} // namespace orv
