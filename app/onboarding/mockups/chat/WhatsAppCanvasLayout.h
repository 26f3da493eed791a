#pragma once

#include "app/onboarding/mockups/chat/WhatsAppProposal.h"

namespace orv {

// The chat mock-up's scaling and columns: the 1200 × 720 design canvas scaled uniformly by the
// smaller ratio of the size given (never below 0.01) and stretched to that size's shape; the
// rail and the list keep their widths and the pane takes the rest (never below 0).
struct WhatsAppCanvasLayout {
  static constexpr double designWidth = 1200;
  static constexpr double designHeight = 720;
  static constexpr double railWidth = 72;
  static constexpr double listWidth = 340;

  double scale = 1;
  WhatsAppProposal::Size canvas;
  double paneWidth = 0;

  static WhatsAppCanvasLayout forSize(double width, double height);
  static double paneWidthFor(double canvasWidth);
  // The widest a bubble's content may be in a pane of `paneWidth`.
  static double bubbleCap(double paneWidth);
};

} // namespace orv
