#pragma once

#include "app/onboarding/mockups/chat/WhatsAppChat.h"

#include <QPointF>

class QPainter;

namespace orv {

// A chat's round picture of diameter `size` centred on `centre`: initials on a gradient, or a
// person or group silhouette on a flat colour.
struct WhatsAppAvatar {
  static void paint(QPainter& painter, QPointF centre, double size,
                    const WhatsAppChat::Avatar& avatar);
};

} // namespace orv
