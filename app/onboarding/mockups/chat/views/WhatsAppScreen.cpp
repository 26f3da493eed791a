/*
 * Hosts the mock-up as a widget. State changes go to the pane, whose look is read at each paint
 * event and drawn through the static paint(), which can also be called without a widget. Showing
 * and hiding the widget start and stop the pane.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/mockups/chat/WhatsAppCanvasLayout.h"
#include "app/onboarding/mockups/chat/views/WhatsAppCanvas.h"

#include <QPainter>

namespace orv {

WhatsAppScreen::WhatsAppScreen(AppScreenState state, Clock& clock, Executor& main, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), pane_(clock, main, [this] {
        update();
        FrameTicker::shared().wake();
      }) {
  FrameTicker::shared().add(this, [this] { return pane_.isMoving(); });
}

WhatsAppScreen::~WhatsAppScreen() {
  // The registered callback captures this, so it must be withdrawn before the widget goes away.
  FrameTicker::shared().remove(this);
}

void WhatsAppScreen::setState(AppScreenState state) {
  // An equal state neither reaches the pane nor causes a repaint.
  if (state == state_)
    return;
  state_ = std::move(state);
  // Passes the member because the argument has just been moved from.
  pane_.setState(state_);
  update();
  FrameTicker::shared().wake();
}

void WhatsAppScreen::paint(QPainter& p, const QRectF& rect, const AppScreenState& state,
                           const WhatsAppChatPane::Look& look) {
  const WhatsAppCanvasLayout layout = WhatsAppCanvasLayout::forSize(rect.width(), rect.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Intersecting keeps any clip the caller has already set. It comes before the translate and
  // scale because rect is in the caller's coordinates.
  p.setClipRect(rect, Qt::IntersectClip);
  p.translate(rect.topLeft());
  p.scale(layout.scale, layout.scale);
  WhatsAppCanvas::paint(p, QSizeF(layout.canvas.width, layout.canvas.height), state, look);
  p.restore();
}

void WhatsAppScreen::paint(QPainter& p, const QRectF& rect, const AppScreenState& state) {
  paint(p, rect, state, WhatsAppChatPane::Look::still(state));
}

void WhatsAppScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, rect(), state_, pane_.look());
}

void WhatsAppScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  pane_.appear(state_);
}

void WhatsAppScreen::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  pane_.disappear();
}

} // namespace orv
