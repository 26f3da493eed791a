#pragma once

#include "app/onboarding/mockups/chat/WhatsAppChat.h"

#include <QRectF>

class QPainter;

namespace orv {

// One 72-point row of the chat list: avatar, name and time over ticks, preview and the unread
// count or pin; names and previews end in an ellipsis on one line.
struct WhatsAppChatRow {
  static constexpr double height = 72;
  static void paint(QPainter& painter, const QRectF& rect, const WhatsAppChat& chat);
};

} // namespace orv
