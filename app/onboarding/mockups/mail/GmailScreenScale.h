#pragma once

namespace orv {

// How the mail screen fits its 1200 × 720 design into the area it is offered: one uniform
// scale (the smaller ratio, never below 0.01) about the top-left corner, and a canvas that
// takes the area's shape in design points, so it is exactly 1200 wide or 720 high and at least
// that in the other direction.
struct GmailScreenScale {
  static constexpr double designWidth = 1200;
  static constexpr double designHeight = 720;
  // The inbox card leaves the 72-point rail and the 56-point side panel beside it and the
  // 64-point top bar above it.
  static constexpr double cardInsetWidth = 128;
  static constexpr double cardInsetHeight = 64;

  double scale = 1;
  double canvasWidth = designWidth;
  double canvasHeight = designHeight;

  static GmailScreenScale fitting(double width, double height);
  double cardWidth() const { return canvasWidth - cardInsetWidth; }
  double cardHeight() const { return canvasHeight - cardInsetHeight; }
};

} // namespace orv
