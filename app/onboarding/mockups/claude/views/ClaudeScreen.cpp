/*
 * Hosts the mock-up as a widget, linking Qt's show, hide and paint events to the main area's
 * animations. A timeline change or new state requests a repaint and wakes the shared ticker, which
 * can ask `isMoving` whether frames are still needed. The static `paint` overloads draw the same
 * picture without a widget.
 */
#include "app/onboarding/mockups/claude/views/ClaudeScreen.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/mockups/claude/views/ClaudeCanvas.h"
#include "app/onboarding/mockups/claude/views/ClaudeColors.h"

#include <QPainter>

namespace orv {

ClaudeScreen::ClaudeScreen(AppScreenState state, Clock& clock, Executor& main, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), main_(clock, main, [this] {
        update();
        FrameTicker::shared().wake();
      }) {
  FrameTicker::shared().add(this, [this] { return main_.isMoving(); });
}

ClaudeScreen::~ClaudeScreen() {
  // The registered callback uses `main_`, so it is removed here, before the members are destroyed.
  FrameTicker::shared().remove(this);
}

void ClaudeScreen::setState(AppScreenState state) {
  if (state == state_)
    return;
  state_ = std::move(state);
  // Passes `state_` because the parameter has just been moved from.
  main_.setState(state_);
  update();
  FrameTicker::shared().wake();
}

LetterboxFit ClaudeScreen::fit(double width, double height) {
  return LetterboxFit::of(width, height, ClaudeCanvas::width, ClaudeCanvas::height);
}

void ClaudeScreen::paint(QPainter& p, const QRectF& rect, const AppScreenState& state,
                         const ClaudeMain::Look& look) {
  p.save();
  p.setClipRect(rect, Qt::IntersectClip);
  p.fillRect(rect, ClaudeColors::page());
  const LetterboxFit fitted = fit(rect.width(), rect.height());
  // With no positive scale only the page colour is painted.
  if (fitted.scale > 0) {
    p.translate(rect.left() + fitted.canvas.x, rect.top() + fitted.canvas.y);
    p.scale(fitted.scale, fitted.scale);
    ClaudeCanvas::paint(p, state, look);
  }
  p.restore();
}

void ClaudeScreen::paint(QPainter& p, const QRectF& rect, const AppScreenState& state) {
  paint(p, rect, state, ClaudeMain::Look::still(state));
}

void ClaudeScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, rect(), state_, main_.look());
}

void ClaudeScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  main_.appear(state_);
}

void ClaudeScreen::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  main_.disappear();
}

} // namespace orv
