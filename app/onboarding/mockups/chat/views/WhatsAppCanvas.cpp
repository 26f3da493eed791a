/*
 * Paints the whole chat mock-up by filling the background and then handing the rail, the chat list
 * and the open chat their own full-height rectangles, from left to right.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppCanvas.h"

#include "app/onboarding/mockups/chat/WhatsAppCanvasLayout.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatList.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppRail.h"

#include <QPainter>

namespace orv {

void WhatsAppCanvas::paint(QPainter& p, QSizeF size, const AppScreenState& state,
                           const WhatsAppChatPane::Look& look) {
  using L = WhatsAppCanvasLayout;
  const double h = size.height();
  p.fillRect(QRectF(QPointF(0, 0), size), WhatsAppPalette::canvas());
  WhatsAppRail::paint(p, QRectF(0, 0, L::railWidth, h));
  WhatsAppChatList::paint(p, QRectF(L::railWidth, 0, L::listWidth, h));
  // Of the three columns only this one gets a width worked out from the canvas width.
  WhatsAppChatPane::paint(
      p, QRectF(L::railWidth + L::listWidth, 0, L::paneWidthFor(size.width()), h), state, look);
}

} // namespace orv
