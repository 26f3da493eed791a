/*
 * Keeps a child stage centred and scaled by one factor in both directions, so its proportions
 * hold. scale() gives the factor, contentFrame() turns it into a rectangle, and the constructor
 * and resizeEvent() apply that to the child.
 */
#include "app/onboarding/flow/views/FittedStage.h"

#include "app/onboarding/flow/views/StageView.h"

#include <algorithm>
#include <cmath>

namespace orv {

FittedStage::FittedStage(QSizeF natural, StageView* content, QWidget* parent)
    : QWidget(parent), natural_(natural), content_(content) {
  content_->setParent(this);
  content_->setGeometry(contentFrame(natural_, size()).toAlignedRect());
}

double FittedStage::scale(QSizeF natural, QSizeF available) {
  // An empty natural size would mean a division by zero.
  if (natural.width() <= 0 || natural.height() <= 0)
    return 1;
  // The tighter side wins: 452 by 240 in 904 by 300 allows 2 across, capped to 1.4, but 1.25 down,
  // so the result is 1.25.
  const double s = std::min(available.height() / natural.height(),
                            std::min(available.width() / natural.width(), 1.4));
  return std::max(s, 0.3);
}

QRectF FittedStage::contentFrame(QSizeF natural, QSizeF available) {
  const double s = scale(natural, available);
  const QSizeF scaled = natural * s;
  return QRectF((available.width() - scaled.width()) / 2,
                (available.height() - scaled.height()) / 2, scaled.width(), scaled.height());
}

void FittedStage::resizeEvent(QResizeEvent*) {
  const QRectF f = contentFrame(natural_, size());
  content_->setGeometry(QRect(int(std::lround(f.x())), int(std::lround(f.y())),
                              int(std::lround(f.width())), int(std::lround(f.height()))));
}

} // namespace orv
