/*
 * Derives the card's panel, form and wave sizes from the window size, holding negative results at
 * zero.
 */
#include "app/account/AuthShellMetrics.h"

#include <algorithm>

namespace orv {

double AuthShellMetrics::waveHeight(double cardHeight) {
  // Heights of 500, 800 and 1000 give 150, 192 and 220.
  return std::min(std::max(0.24 * cardHeight, 150.0), 220.0);
}

AuthShellMetrics::Layout AuthShellMetrics::layout(double width, double height) {
  Layout l;
  l.cardWidth = std::max(0.0, width - 2 * margin);
  l.cardHeight = std::max(0.0, height - 2 * margin);
  l.leftWidth = leftShare * l.cardWidth;
  l.rightWidth = l.cardWidth - l.leftWidth;
  // A window 1000 wide leaves a right panel of 514.08 and a form of 434.08.
  l.formWidth = std::max(0.0, std::min(formMaxWidth, l.rightWidth - 2 * formHorizontalPadding));
  l.waveHeight = waveHeight(l.cardHeight);
  return l;
}

} // namespace orv
