#pragma once

#include "base/FlowLayoutEngine.h"

namespace orv {

// A fixed design canvas fitted into an offered size: scaled uniformly by the smaller ratio and
// centred, the bands left over on either side being the screen's page colour.
struct LetterboxFit {
  double scale = 0;
  FlowLayoutEngine::Rect canvas;

  // s = min(w / canvasWidth, h / canvasHeight); 0 when either side is 0 or less (or not a
  // number), so that nothing is drawn and nothing divides by the scale.
  static LetterboxFit of(double width, double height, double canvasWidth, double canvasHeight);
};

} // namespace orv
