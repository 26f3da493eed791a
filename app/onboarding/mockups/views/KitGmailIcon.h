#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The mail tab's icon: two legs and a folded V in a 24 × 18 grid, as wide as fits in the
// canvas at that shape, centred.
struct KitGmailIcon {
  // The grid's box in `canvas`: w = min(W, 4/3 H) wide, 0.75 w high, centred.
  static QRectF box(const QRectF& canvas);
  static void paint(QPainter& painter, const QRectF& canvas);
};

} // namespace orv
