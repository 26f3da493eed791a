/*
 * Animates a widget's arrival or departure by redrawing its pixmap with an opacity, scale and
 * offset taken from one progress value that runs from 0 to 1. A timer calls tick() for repaints,
 * and draw() reads the clock afresh, so a late frame lands where it should. Once settled, the
 * effect removes itself and runs onSettled. Entering puts the effect on the widget itself; leaving
 * puts it on a picture, so the real widget is free to change at once.
 */
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"

#include "platform/screens/ReduceMotion.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace orv {

// With reduce motion the starting scale is 1, which makes scale() return 1 throughout while the
// fade still runs. The clock is kept by reference and must outlive the effect.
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
  // Stopped before the removal is queued, so the timer does not queue it again.
  frames_.stop();
  // Removing the effect deletes it, so that happens after this slot has returned.
  QMetaObject::invokeMethod(
      this,
      [self = QPointer<OnboardingTransitionEffect>(this)] {
        if (!self)
          return;
        // Taken out first, because setGraphicsEffect(nullptr) deletes this effect and its
        // onSettled with it.
        auto done = std::move(self->onSettled);
        // Removes the effect only if it is still the one installed on its parent.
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
  // Installing an effect deletes the one the widget had, so a new entrance cuts off a running one,
  // whose onSettled then does not run.
  widget->setGraphicsEffect(effect);
  return effect;
}

OnboardingTransitionEffect* OnboardingTransitionEffect::enterRising(QWidget* widget, Clock& clock,
                                                                    const TimingCurve& curve,
                                                                    double scaleFrom,
                                                                    double risePoints) {
  auto* effect = new OnboardingTransitionEffect(clock, true, curve, scaleFrom, widget);
  effect->setAnchor(Anchor::centre);
  effect->setRise(risePoints);
  widget->setGraphicsEffect(effect);
  return effect;
}

void OnboardingTransitionEffect::setAnchor(Anchor anchor) {
  anchor_ = anchor;
  update();
}

void OnboardingTransitionEffect::setRise(double points) {
  // The bounding rectangle depends on the rise, so Qt must be told when it changes or the shifted
  // drawing could be cut off.
  rise_ = ReduceMotion::isOn() ? 0 : points;
  updateBoundingRect();
  update();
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
  // The pixmap is sized in device pixels: a 100 by 40 widget at ratio 2 gets 200 by 80, and
  // setting the ratio makes it draw at 100 by 40 again.
  QPixmap still(widget->size() * ratio);
  still.setDevicePixelRatio(ratio);
  still.fill(Qt::transparent);
  widget->render(&still, QPoint(), QRegion(), QWidget::DrawChildren);
  picture->setPixmap(still);
  picture->setGeometry(widget->geometry());
  auto* effect = new OnboardingTransitionEffect(clock, false, curve, scaleTo, picture);
  picture->setGraphicsEffect(effect);
  // Runs after the effect has been taken off the picture. If the parent is destroyed earlier,
  // picture and effect go with it and this is not called.
  effect->onSettled = [picture] { picture->deleteLater(); };
  picture->show();
  picture->raise();
  return picture;
}

// Progress is clamped here but not in scale() or offsetY(), so an overshooting curve can carry the
// movement past its end while opacity stays within 0 to 1.
double OnboardingTransitionEffect::opacity() const {
  const double p = std::clamp(progress_.value(clock_.now()), 0.0, 1.0);
  return entering_ ? p : 1 - p;
}

double OnboardingTransitionEffect::scale() const {
  // Entering grows from scaleFrom to 1; leaving shrinks from 1 to it.
  const double p = progress_.value(clock_.now());
  // With scaleFrom 0.9 and progress 0.25, entering gives 0.925 and leaving 0.975.
  return entering_ ? scaleFrom_ + (1 - scaleFrom_) * p : 1 - (1 - scaleFrom_) * p;
}

double OnboardingTransitionEffect::offsetY() const {
  const double p = progress_.value(clock_.now());
  // With a rise of 20 and progress 0.25, entering is drawn 15 below its place and leaving 5 below.
  return entering_ ? rise_ * (1 - p) : rise_ * p;
}

QRectF OnboardingTransitionEffect::boundingRectFor(const QRectF& rect) const {
  // Room below for the rise (a spring may also overshoot a little above).
  return rect.adjusted(0, -rise_ * 0.1, 0, rise_);
}

void OnboardingTransitionEffect::draw(QPainter* painter) {
  QPoint origin;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin);
  painter->save();
  painter->setOpacity(painter->opacity() * opacity());
  // About the leading edge halfway down, or the centre.
  const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
  const QPointF anchor(origin.x() + (anchor_ == Anchor::centre ? size.width() / 2 : 0),
                       origin.y() + size.height() / 2);
  // The painter applies these last to first: the anchor moves to the origin, the scale happens
  // there, and the anchor moves back. The offset comes outermost, so the scale does not shrink it.
  painter->translate(0, offsetY());
  painter->translate(anchor);
  painter->scale(scale(), scale());
  painter->translate(-anchor);
  painter->drawPixmap(QPointF(origin), pixmap);
  painter->restore();
}

} // namespace orv
