#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace orv {

// A meeting-scene layer: its content is designed in 520 × 337.48 points and shown scaled by
// 19/13 about the top-left corner, so that it fills the 760 × 493.24 desktop canvas.
struct OnbMtgLayer {
  // Draws in the design frame it is given (origin top-left, 520 × 337.48).
  using Content = std::function<void(QPainter&, const QRectF&)>;

  static constexpr double designWidth = 520;
  static constexpr double designHeight = 337.48;
  static constexpr double scale = 19.0 / 13.0;

  Content content;

  static QRectF designFrame() { return {0, 0, designWidth, designHeight}; }
  // The frame it fills in canvas points: 760 × 493.24.
  static QSizeF size() { return {designWidth * scale, designHeight * scale}; }
  // Draws into a painter in canvas points.
  void paint(QPainter& canvas) const;
};

} // namespace orv
