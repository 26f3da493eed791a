#include "app/dictation/take/views/WidgetFade.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace orv {

namespace {

QAbstractAnimation* runningFade(QObject* owner) {
  auto* fade = owner->findChild<QAbstractAnimation*>("fadeMotion", Qt::FindDirectChildrenOnly);
  return fade && fade->state() == QAbstractAnimation::Running ? fade : nullptr;
}

// Qt cannot draw an opacity effect inside another (the inner widget's painter fails to begin),
// so fades never nest: a widget inside a fading one is not faded itself...
bool insideFade(const QWidget* widget) {
  for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
    if (runningFade(above))
      return true;
  return false;
}

// ... and a widget that fades as a whole first brings its parts' fades to their end.
void finishInnerFades(QWidget* widget) {
  for (QWidget* inner : widget->findChildren<QWidget*>())
    if (QAbstractAnimation* running = runningFade(inner))
      running->setCurrentTime(running->totalDuration());
}

// An opacity effect of our own on the widget, animated from `from` to `to`.
QPropertyAnimation* fade(QWidget* widget, double from, double to, int milliseconds,
                         const QEasingCurve& curve) {
  WidgetFade::stopAnimation(widget, "fadeMotion");
  finishInnerFades(widget);
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(from);
  widget->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", widget);
  animation->setObjectName("fadeMotion");
  animation->setDuration(milliseconds);
  animation->setEasingCurve(curve);
  animation->setStartValue(from);
  animation->setEndValue(to);
  return animation;
}

} // namespace

QEasingCurve WidgetFade::cubic(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}

QEasingCurve WidgetFade::easeInOut() {
  return cubic({0.42, 0}, {0.58, 1});
}

void WidgetFade::stopAnimation(QObject* owner, const char* name) {
  if (auto* running = owner->findChild<QAbstractAnimation*>(name, Qt::FindDirectChildrenOnly)) {
    running->stop();
    running->setObjectName({});
    running->deleteLater();
  }
}

void WidgetFade::fadeIn(QWidget* widget, int milliseconds, const QEasingCurve& curve) {
  if (insideFade(widget))
    return;
  auto* animation = fade(widget, 0, 1, milliseconds, curve);
  QObject::connect(animation, &QAbstractAnimation::finished, widget,
                   [widget] { widget->setGraphicsEffect(nullptr); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WidgetFade::fadeOutAndDelete(QWidget* widget, int milliseconds, const QEasingCurve& curve,
                                  bool animate) {
  if (!animate || insideFade(widget)) {
    widget->deleteLater();
    return;
  }
  widget->setEnabled(false);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* animation = fade(widget, 1, 0, milliseconds, curve);
  QObject::connect(animation, &QAbstractAnimation::finished, widget,
                   [widget] { widget->deleteLater(); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace orv
