#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The meeting tab's icon: a camera of coloured blocks with a lens, in a centred 24 × 24 grid.
struct KitMeetIcon {
  static void paint(QPainter& painter, const QRectF& canvas);
};

} // namespace orv
