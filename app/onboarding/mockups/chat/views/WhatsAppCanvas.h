#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatPane.h"

#include <QSizeF>

class QPainter;

namespace orv {

// The chat mock-up's design canvas of `size` points: the rail, the chat list and the open chat
// side by side from the canvas's top-left corner.
struct WhatsAppCanvas {
  static void paint(QPainter& painter, QSizeF size, const AppScreenState& state,
                    const WhatsAppChatPane::Look& look);
};

} // namespace orv
