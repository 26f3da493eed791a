#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"

#include "platform/screens/ReduceMotion.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace orv {

OnboardingTransitionEffect::OnboardingTransitionEffect(Clock& clock, bool entering,
                                                       const TimingCurve& curve, double scaleFrom,
                                                       QObject* parent)
    : QGraphicsEffect(parent), clock_(clock), entering_(entering),
      scaleFrom_(ReduceMotion::isOn() ? 1 : scaleFrom) {
  progress_.animate(1, curve, clock_.now());
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] { tick(); });
  frames_.start();
}

void OnboardingTransitionEffect::tick() {
  update();
  if (!isSettled())
    return;
  frames_.stop();
  // Removing the effect deletes it, so that happens after this slot has returned.
  QMetaObject::invokeMethod(
      this,
      [self = QPointer<OnboardingTransitionEffect>(this)] {
        if (!self)
          return;
        auto done = std::move(self->onSettled);
        if (auto* w = qobject_cast<QWidget*>(self->parent()); w && w->graphicsEffect() == self)
          w->setGraphicsEffect(nullptr);
        if (done)
          done();
      },
      Qt::QueuedConnection);
}

OnboardingTransitionEffect* OnboardingTransitionEffect::enter(QWidget* widget, Clock& clock,
                                                              const TimingCurve& curve,
                                                              double scaleFrom) {
  auto* effect = new OnboardingTransitionEffect(clock, true, curve, scaleFrom, widget);
  widget->setGraphicsEffect(effect);
  return effect;
}

QWidget* OnboardingTransitionEffect::leave(QWidget* widget, Clock& clock, const TimingCurve& curve,
                                           double scaleTo) {
  if (!widget || !widget->parentWidget() || !widget->isVisible() || widget->size().isEmpty())
    return nullptr;
  auto* picture = new QLabel(widget->parentWidget());
  picture->setObjectName("leaving");
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Only what the widget draws: its window background would show as a box while it fades.
  const qreal ratio = widget->devicePixelRatioF();
  QPixmap still(widget->size() * ratio);
  still.setDevicePixelRatio(ratio);
  still.fill(Qt::transparent);
  widget->render(&still, QPoint(), QRegion(), QWidget::DrawChildren);
  picture->setPixmap(still);
  picture->setGeometry(widget->geometry());
  auto* effect = new OnboardingTransitionEffect(clock, false, curve, scaleTo, picture);
  picture->setGraphicsEffect(effect);
  effect->onSettled = [picture] { picture->deleteLater(); };
  picture->show();
  picture->raise();
  return picture;
}

double OnboardingTransitionEffect::opacity() const {
  const double p = std::clamp(progress_.value(clock_.now()), 0.0, 1.0);
  return entering_ ? p : 1 - p;
}

double OnboardingTransitionEffect::scale() const {
  // Entering grows from scaleFrom to 1; leaving shrinks from 1 to it.
  const double p = progress_.value(clock_.now());
  return entering_ ? scaleFrom_ + (1 - scaleFrom_) * p : 1 - (1 - scaleFrom_) * p;
}

void OnboardingTransitionEffect::draw(QPainter* painter) {
  QPoint origin;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin);
  painter->save();
  painter->setOpacity(painter->opacity() * opacity());
  // About the leading edge, halfway down.
  const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
  const QPointF anchor(origin.x(), origin.y() + size.height() / 2);
  painter->translate(anchor);
  painter->scale(scale(), scale());
  painter->translate(-anchor);
  painter->drawPixmap(QPointF(origin), pixmap);
  painter->restore();
}

} // namespace orv
