/*
 * Shows a card whose border blends between plain and selected. setSelected() sets the target, the
 * timer requests frames, and painting samples the blend at that moment.
 */
#include "app/onboarding/flow/views/OnboardingCard.h"

#include "app/onboarding/flow/views/OnboardingCardStyle.h"
#include "base/Clock.h"

#include <QPainter>

namespace orv {

OnboardingCard::OnboardingCard(bool isSelected, QWidget* parent)
    : QWidget(parent), isSelected_(isSelected), selection_(isSelected ? 1 : 0) {
  setContentsMargins(14, 14, 14, 14);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] {
    // Requested before the settled check, so the final look is still painted after the timer
    // stops.
    update();
    if (!clock_ || selection_.isSettled(clock_->now()))
      frames_.stop();
  });
}

void OnboardingCard::setSelected(bool on, Clock* animateOn, const TimingCurve& curve) {
  if (on == isSelected_)
    return;
  isSelected_ = on;
  if (animateOn) {
    // The clock is kept for later paints and must outlive the card.
    clock_ = animateOn;
    selection_.animate(on ? 1 : 0, curve, clock_->now());
    frames_.start();
  } else {
    selection_.set(on ? 1 : 0);
  }
  update();
}

double OnboardingCard::selectionAmount() const {
  return clock_ ? selection_.value(clock_->now()) : selection_.target();
}

void OnboardingCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnboardingCardStyle::paintBetween(painter, QRectF(rect()), selectionAmount());
}

} // namespace orv
