#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The chat list column: the "Chats" header, the search field and the eight demo rows at the
// top, clipped to its bounds.
struct WhatsAppChatList {
  static constexpr double headerHeight = 64;
  // The top of the first row: under the header and the padded search field.
  static constexpr double rowsTop = headerHeight + 4 + 36 + 10;
  static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orv
