#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "base/FlowLayoutEngine.h"

namespace orv {

// Where the call's parts sit on its 1200 × 720 design canvas, and how the canvas fits a size.
// `open` runs from 0 (notes panel closed) to 1 (open); between the two the parts move in step.
struct MeetCallLayout {
  using Rect = FlowLayoutEngine::Rect;
  // The canvas in the offered size: uniformly scaled by `scale` and centred.
  struct Fit {
    double scale = 0;
    Rect canvas;
  };

  static constexpr double canvasWidth = 1200;
  static constexpr double canvasHeight = 720;
  // The closed panel waits this far beyond the canvas's right edge before sliding in.
  static constexpr double panelSlide = 400;

  // s = min(w / 1200, h / 720); 0 when either side is 0 or less (or not a number).
  static Fit fit(double width, double height);
  // The panel opens while dictating, once anything is typed, and once sent.
  static bool panelOpen(const AppScreenState& state);

  static Rect header();
  static Rect guestTile(double open);
  // The remote tile's avatar and ring scale with its width: 1 closed, 784 / 960 open.
  static double guestScale(double tileWidth);
  static Rect selfTile(double open);
  static Rect panel(double open);
  static Rect controlBar();
};

} // namespace orv
