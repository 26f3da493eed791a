/*
 * Registers a stage with the shared frame ticker and maps its natural coordinates onto the
 * widget's actual size.
 */
#include "app/onboarding/flow/views/StageView.h"

#include "app/onboarding/flow/views/FrameTicker.h"

#include <QPainter>

namespace orv {

StageView::StageView(QSizeF natural, Clock& clock, QWidget* parent)
    : QWidget(parent), natural_(natural), clock_(clock) {
  setAttribute(Qt::WA_TranslucentBackground);
  FrameTicker::shared().add(this, [this] { return isMoving(); });
}

StageView::~StageView() {
  // The ticker's callback captures this, so it must go before the object does.
  FrameTicker::shared().remove(this);
}

void StageView::paintEvent(QPaintEvent*) {
  if (natural_.isEmpty())
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Each axis has its own factor: a 452 by 248 stage in a 904 by 496 widget doubles both.
  p.scale(width() / natural_.width(), height() / natural_.height());
  paintStage(p, QRectF(QPointF(0, 0), natural_));
}

void StageView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FrameTicker::shared().wake();
}

} // namespace orv
