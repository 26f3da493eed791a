#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The user's small tile: their avatar and "You"; while `speaking`, a blue border, a pulsing
// ring and level bars in place of the muted badge. `lit` (1 speaking, 0 not, between during
// the tile's own 0.2 s change) sets the border's width and cross-fades the badge.
struct MeetSelfTile {
  static constexpr double borderWidth = 3;
  bool speaking = false;
  double lit = 0;

  void paint(QPainter& painter, const QRectF& frame, double t) const;
};

} // namespace orv
