#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The send button's paper plane pointing right, in a 24-unit grid scaled by `box`'s width alone
// (its top-left origin kept in any frame).
struct WhatsAppSendGlyph {
  static void paint(QPainter& painter, const QRectF& box, const QColor& colour);
};

} // namespace orv
