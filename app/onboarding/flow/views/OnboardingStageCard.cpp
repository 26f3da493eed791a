/*
 * Draws a card behind a stage and keeps the two aligned as the widget resizes. Painting and stage
 * placement both start from cardFrame(), so a change to the fit moves them together.
 */
#include "app/onboarding/flow/views/OnboardingStageCard.h"

#include "app/onboarding/flow/views/FittedStage.h"
#include "app/onboarding/flow/views/OnboardingCardStyle.h"
#include "app/onboarding/flow/views/StageView.h"

#include <QPainter>
#include <cmath>

namespace orv {

OnboardingStageCard::OnboardingStageCard(QSizeF natural, StageView* stage, QWidget* parent)
    : QWidget(parent), natural_(natural), stage_(stage) {
  // The stage becomes a child here, so it is deleted with the card.
  stage_->setParent(this);
}

QRectF OnboardingStageCard::cardFrame() const {
  return FittedStage::contentFrame(natural_, QSizeF(size()));
}

void OnboardingStageCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  OnboardingCardStyle{false}.paint(painter, cardFrame());
}

void OnboardingStageCard::resizeEvent(QResizeEvent*) {
  const QRectF card = cardFrame();
  // The padding shrinks with the card: at a scale of 0.5 the stage sits 9 inside each edge, not
  // 18.
  const double inset = padding * FittedStage::scale(natural_, QSizeF(size()));
  const QRectF inner = card.adjusted(inset, inset, -inset, -inset);
  stage_->setGeometry(QRect(int(std::lround(inner.x())), int(std::lround(inner.y())),
                            int(std::lround(inner.width())), int(std::lround(inner.height()))));
}

} // namespace orv
