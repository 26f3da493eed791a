#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The assistant icon: a ring of eight coloured dots, clockwise from the right, in a 24-unit box.
struct WhatsAppMetaAIGlyph {
  static void paint(QPainter& painter, const QRectF& box);
};

} // namespace orv
