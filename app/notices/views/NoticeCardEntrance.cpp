/*
 * Keeps one progress value that a timed animation moves from 0 to 1 and that the host's painting
 * reads through apply. The host calls start when a card appears and reset when it goes.
 */
#include "app/notices/views/NoticeCardEntrance.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace orv {

NoticeCardEntrance::NoticeCardEntrance(QWidget& host)
    : QObject(&host), host_(host), animation_(new QVariantAnimation(this)) {
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    host_.update();
  });
}

void NoticeCardEntrance::start(bool reduceMotion) {
  animation_->stop();
  animation_->setDuration(reduceMotion ? 180 : 420);
  // OutBack runs past 1 before it settles, which gives the overshoot.
  animation_->setEasingCurve(reduceMotion ? QEasingCurve::OutCubic : QEasingCurve::OutBack);
  progress_ = 0;
  animation_->start();
}

void NoticeCardEntrance::reset() {
  animation_->stop();
  progress_ = 0;
}

void NoticeCardEntrance::apply(QPainter& painter, bool reduceMotion, bool fromBelow) const {
  // Progress can exceed 1, so opacity is clamped while the offset is not: at 1.1 a card from below
  // stands 0.8 points above its place. The host has to call this before it draws.
  painter.setOpacity(std::clamp(progress_, 0.0, 1.0));
  if (!reduceMotion)
    painter.translate(0, (fromBelow ? 8 : -8) * (1 - progress_));
}

} // namespace orv
