/*
 * Paints an unselected card over the widget's whole area, at no less than the given height, and
 * lets mouse events through to whatever lies beneath it.
 */
#include "app/onboarding/flow/views/OnboardingPlaceholder.h"

#include "app/onboarding/flow/views/OnboardingCardStyle.h"

#include <QPainter>

namespace orv {

OnboardingPlaceholder::OnboardingPlaceholder(int minimumHeight, QWidget* parent) : QWidget(parent) {
  setObjectName("placeholder");
  setMinimumHeight(minimumHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnboardingPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  OnboardingCardStyle{false}.paint(painter, QRectF(rect()));
}

} // namespace orv
