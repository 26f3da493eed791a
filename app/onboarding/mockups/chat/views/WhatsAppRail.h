#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The column of section icons at the chat mock-up's left edge, chats selected.
struct WhatsAppRail {
  static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orv
