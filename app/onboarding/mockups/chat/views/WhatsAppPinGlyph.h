#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// A push-pin leaning 45° to the right, filled, in a 24-unit box scaled to `box`'s width.
struct WhatsAppPinGlyph {
  static void paint(QPainter& painter, const QRectF& box, const QColor& colour);
};

} // namespace orv
