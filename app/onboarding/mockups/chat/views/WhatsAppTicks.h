#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The double tick of a message's delivery, in a 16 × 11 design box scaled to `box`; the caller
// colours it (blue once read).
struct WhatsAppTicks {
  static void paint(QPainter& painter, const QRectF& box, const QColor& colour);
};

} // namespace orv
