/*
 * Scales a fixed canvas into a view by the tighter of two ratios and centres it: 2000 × 900
 * offered to a 1200 × 720 canvas gives scale 1.25 and x 250.
 */
#include "app/onboarding/mockups/LetterboxFit.h"

#include <algorithm>

namespace orv {

LetterboxFit LetterboxFit::of(double width, double height, double canvasWidth,
                              double canvasHeight) {
  if (!(width > 0) || !(height > 0))
    return {0, {width > 0 ? width / 2 : 0, height > 0 ? height / 2 : 0, 0, 0}};
  const double s = std::min(width / canvasWidth, height / canvasHeight);
  const double w = canvasWidth * s, h = canvasHeight * s;
  return {s, {(width - w) / 2, (height - h) / 2, w, h}};
}

} // namespace orv
