/*
 * Plays a take in a widget by deriving each picture afresh from the clock, so no playback position
 * is stored beyond `origin_`. The shared ticker calls `advance()`, which feeds the state to the
 * meeting screen and the mail easing and reports the phase; painting derives the frame again and
 * draws it. Showing the widget restarts everything.
 */
#include "app/onboarding/mockups/views/AppScreenPlayer.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>

namespace orv {

AppScreenPlayer::AppScreenPlayer(Take take, Clock& clock, QWidget* parent)
    : QWidget(parent), take_(std::move(take)), clock_(clock), words_(wordEndIndices(take_.text)),
      row_(AppScreenTimeline::inUse(take_.kind, take_.autoSend)), origin_(clock.now()) {
  if (take_.kind == AppScreenKind::meet)
    meet_ = std::make_unique<MeetScreen>(frame().state, clock_);
  FrameTicker::shared().add(
      this,
      [this] {
        // A still take counts as moving until the meeting screen or the mail easing has settled.
        return !isStill() || (meet_ && meet_->isMoving()) || mailMotion_.isMoving(clock_.now());
      },
      [this] { advance(); });
}

AppScreenPlayer::~AppScreenPlayer() {
  // The ticker's callbacks capture `this`, so they must go before the widget does.
  FrameTicker::shared().remove(this);
}

void AppScreenPlayer::setText(std::string text) {
  take_.text = text;
  words_ = wordEndIndices(std::move(text));
  update();
}

bool AppScreenPlayer::isStill() const {
  return take_.frozenAt.has_value() || ReduceMotion::isOn();
}

AppScreenFrame AppScreenPlayer::frame() const {
  double p = 0, b = 0;
  if (take_.frozenAt) {
    // Counted from the take's clock zero: the start delay does not apply.
    p = progress(*take_.frozenAt, row_.cycle, take_.loop, take_.autoSend);
    b = *take_.frozenAt;
  } else if (ReduceMotion::isOn()) {
    // `b` stays 0, so the caret does not blink and the picture holds still.
    p = row_.restAt;
  } else {
    // Negative during the start delay: with a delay of 1 s, t begins at -1, progress is 0 and `b`
    // is held at 0.
    const double t = toSeconds(clock_.now() - origin_) - take_.startDelay;
    p = progress(t, row_.cycle, take_.loop, take_.autoSend);
    b = t > 0 ? t : 0;
  }
  auto [phase, state] = takeState(p, b, words_, row_);
  return {take_.kind, std::move(state), phase, take_.chrome, take_.onPhase};
}

void AppScreenPlayer::advance() {
  const AppScreenFrame now = frame();
  syncMeet(now);
  mailMotion_.follow(now.state, clock_.now(), ReduceMotion::isOn());
  now.report(reported_);
}

void AppScreenPlayer::syncMeet(const AppScreenFrame& frame) {
  if (meet_)
    meet_->setState(frame.state);
}

void AppScreenPlayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  AppScreenFrame picture = frame();
  if (meet_) {
    // Text or time may have changed since the last tick, so the state is passed on again before
    // drawing.
    syncMeet(picture);
    const auto draw = [this](QPainter& p, const QRectF& r) { meet_->paint(p, r); };
    if (picture.chrome)
      AppWindowChrome::paint(painter, rect(), picture.kind, draw);
    else
      draw(painter, rect());
    return;
  }
  picture.now = clock_.now();
  mailMotion_.follow(picture.state, picture.now, ReduceMotion::isOn());
  picture.mailMotion = &mailMotion_;
  picture.paint(painter, rect());
}

void AppScreenPlayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each appearance starts the take again, start delay included.
  origin_ = clock_.now();
  // Forgetting the last phase makes `advance()` below report even an unchanged one.
  reported_.reset();
  if (meet_)
    meet_ = std::make_unique<MeetScreen>(frame().state, clock_);
  mailMotion_ = GmailMotion{}; // a fresh picture, not an ease back from the last one
  advance();
  FrameTicker::shared().wake();
}

} // namespace orv
