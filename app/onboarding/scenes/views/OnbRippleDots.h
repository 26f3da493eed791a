#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// Six accent dots whose stretch runs from left to right (30 frames a second at most) while
// animated; still at 0.8 when not.
struct OnbRippleDots {
  static constexpr double interval = 1.0 / 30;
  static constexpr int count = 6;
  static constexpr double spacing = 3.4;

  struct Dot {
    QRectF frame; // from the row's top-left corner
    double opacity;
  };

  bool animated = true;

  QSizeF size() const { return {count * 3 + (count - 1) * spacing, 6}; }
  Dot dot(int index, double t) const;
  // Drawn at the leading edge of `frame`, vertically centred.
  void paint(QPainter& painter, const QRectF& frame, double t) const;
};

} // namespace orv
