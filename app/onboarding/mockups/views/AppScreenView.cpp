/*
 * Shows one mock screen's state by handing it to the class that draws its kind. The two chat
 * screens are child widgets that paint themselves, the video call is an owned object painted from
 * here, and mail is painted from the state together with its motion. A new state goes through
 * setState to whichever of these exists, and the shared frame timer is woken when frames may be
 * needed. The static paint functions work from their arguments alone.
 */
#include "app/onboarding/mockups/views/AppScreenView.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"
#include "app/onboarding/mockups/claude/views/ClaudeScreen.h"
#include "app/onboarding/mockups/mail/views/GmailScreen.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>

#include <algorithm>

namespace orv {

AppScreenView::AppScreenView(AppScreenKind kind, AppScreenState state, QWidget* parent,
                             Clock& clock, Executor& main)
    : QWidget(parent), kind_(kind), state_(std::move(state)), clock_(clock) {
  if (kind_ == AppScreenKind::meet)
    meet_ = std::make_unique<MeetScreen>(state_, clock);
  if (kind_ == AppScreenKind::whatsapp) {
    whatsApp_ = new WhatsAppScreen(state_, clock, main, this);
    whatsApp_->setGeometry(rect());
  }
  if (kind_ == AppScreenKind::claude) {
    claude_ = new ClaudeScreen(state_, clock, main, this);
    claude_->setGeometry(rect());
  }
  // The last argument is true here, where setState passes the reduced motion setting, so the first
  // state is taken up without easing.
  mailMotion_.follow(state_, clock_.now(), true);
  FrameTicker::shared().add(
      this, [this] { return (meet_ && meet_->isMoving()) || mailMotion_.isMoving(clock_.now()); });
}

// The ticker's callback reads members through `this`, so it has to be removed here, before those
// members are destroyed.
AppScreenView::~AppScreenView() {
  FrameTicker::shared().remove(this);
}

void AppScreenView::setState(AppScreenState state) {
  // An equal state returns before a screen is told or a repaint is requested.
  if (state == state_)
    return;
  state_ = std::move(state);
  if (meet_) {
    meet_->setState(state_);
    FrameTicker::shared().wake();
  }
  if (whatsApp_)
    whatsApp_->setState(state_);
  if (claude_)
    claude_->setState(state_);
  mailMotion_.follow(state_, clock_.now(), ReduceMotion::isOn());
  if (mailMotion_.isMoving(clock_.now()))
    FrameTicker::shared().wake();
  update();
}

double AppScreenView::scale(QSizeF size) {
  // A size of 600 × 720 has the ratios 0.5 and 1, so the scale is 0.5.
  return std::max(
      0.01, std::min(size.width() / designCanvas.width(), size.height() / designCanvas.height()));
}

void AppScreenView::paint(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                          const AppScreenState& state) {
  switch (kind) {
  case AppScreenKind::gmail:
    GmailScreen{state}.paint(painter, rect);
    break;
  case AppScreenKind::meet:
    MeetScreen::paintStill(painter, rect, state);
    break;
  case AppScreenKind::whatsapp:
    WhatsAppScreen::paint(painter, rect, state);
    break;
  case AppScreenKind::claude:
    ClaudeScreen::paint(painter, rect, state);
    break;
  }
}

void AppScreenView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (meet_)
    FrameTicker::shared().wake();
}

void AppScreenView::paintMail(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                              const GmailMotion& motion, TimePoint now) {
  GmailScreen{state, motion.look(now)}.paint(painter, rect);
}

void AppScreenView::paintEvent(QPaintEvent*) {
  if (whatsApp_ || claude_)
    return; // the live screen draws itself
  QPainter painter(this);
  if (meet_)
    meet_->paint(painter, rect());
  else if (kind_ == AppScreenKind::gmail)
    paintMail(painter, rect(), state_, mailMotion_, clock_.now());
  else
    paint(painter, rect(), kind_, state_);
}

// The live screens are in no layout, so they fill the view only because their geometry is set
// again at each resize.
void AppScreenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (whatsApp_)
    whatsApp_->setGeometry(rect());
  if (claude_)
    claude_->setGeometry(rect());
}

} // namespace orv
