#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The status icon: a dashed ring around a solid one, in a 24-unit box scaled to `box`'s width.
struct WhatsAppStatusGlyph {
  static void paint(QPainter& painter, const QRectF& box);
};

} // namespace orv
