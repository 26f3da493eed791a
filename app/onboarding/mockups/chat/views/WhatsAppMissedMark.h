#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The red corner arrow of a missed call, drawn across its frame and just past its top-right corner.
struct WhatsAppMissedMark {
  static void paint(QPainter& painter, const QRectF& box);
};

} // namespace orv
