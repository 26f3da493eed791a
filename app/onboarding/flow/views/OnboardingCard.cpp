#include "app/onboarding/flow/views/OnboardingCard.h"

#include "app/onboarding/flow/views/OnboardingCardStyle.h"

#include <QPainter>

namespace orv {

OnboardingCard::OnboardingCard(bool isSelected, QWidget* parent)
    : QWidget(parent), isSelected_(isSelected) {
  setContentsMargins(14, 14, 14, 14);
}

void OnboardingCard::setSelected(bool on) {
  if (on == isSelected_)
    return;
  isSelected_ = on;
  update();
}

void OnboardingCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnboardingCardStyle{isSelected_}.paint(painter, QRectF(rect()));
}

} // namespace orv
