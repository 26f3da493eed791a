/*
 * Turns a view size into the chat canvas: 1800 × 900 gives scale 1.25, a canvas of 1440 × 720 and
 * a pane 1028 wide.
 */
#include "app/onboarding/mockups/chat/WhatsAppCanvasLayout.h"

#include <algorithm>

namespace orv {

WhatsAppCanvasLayout WhatsAppCanvasLayout::forSize(double width, double height) {
  // The floor keeps the divisions below finite for a zero size.
  const double s = std::max(std::min(width / designWidth, height / designHeight), 0.01);
  const WhatsAppProposal::Size canvas{width / s, height / s};
  return {s, canvas, paneWidthFor(canvas.width)};
}

double WhatsAppCanvasLayout::paneWidthFor(double canvasWidth) {
  return std::max(canvasWidth - railWidth - listWidth, 0.0);
}

double WhatsAppCanvasLayout::bubbleCap(double paneWidth) {
  return std::max(paneWidth - 112, 0.0) * 0.66;
}

} // namespace orv
