#include "app/shell/views/ShellMotion.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>

namespace orv {

namespace {

QEasingCurve cubic(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}

// Stops and removes the widget's animation of that name, if one runs.
void stopAnimation(QWidget* widget, const char* name) {
  if (auto* running = widget->findChild<QAbstractAnimation*>(name, Qt::FindDirectChildrenOnly)) {
    running->stop();
    running->setObjectName({});
    running->deleteLater();
  }
}

// An opacity effect of our own on the widget, animated from `from` to `to`.
QPropertyAnimation* fade(QWidget* widget, double from, double to, int milliseconds,
                         const QEasingCurve& curve) {
  stopAnimation(widget, "fadeMotion");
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

QEasingCurve ShellMotion::shellCurve() {
  return cubic({0.22, 1}, {0.36, 1});
}

QEasingCurve ShellMotion::easeInOut() {
  return cubic({0.42, 0}, {0.58, 1});
}

QEasingCurve ShellMotion::easeOut() {
  return cubic({0, 0}, {0.58, 1});
}

void ShellMotion::ease(QObject* owner, double& progress, double to, bool animate,
                       std::function<void()> apply) {
  if (auto* running =
          owner->findChild<QVariantAnimation*>("hoverMotion", Qt::FindDirectChildrenOnly)) {
    running->stop();
    running->setObjectName({});
  }
  if (!animate || progress == to) {
    progress = to;
    apply();
    return;
  }
  auto* animation = new QVariantAnimation(owner);
  animation->setObjectName("hoverMotion");
  animation->setDuration(hoverMilliseconds);
  animation->setEasingCurve(easeOut());
  animation->setStartValue(progress);
  animation->setEndValue(to);
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [&progress, apply](const QVariant& value) {
                     progress = value.toDouble();
                     apply();
                   });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ShellMotion::resizeSidebar(QWidget* sidebar, int width, bool animate) {
  auto* running =
      sidebar->findChild<QVariantAnimation*>("sidebarMotion", Qt::FindDirectChildrenOnly);
  if (!animate) {
    if (running && running->endValue().toInt() == width)
      return;
    stopAnimation(sidebar, "sidebarMotion");
    sidebar->setFixedWidth(width);
    return;
  }
  stopAnimation(sidebar, "sidebarMotion");
  if (sidebar->width() == width) {
    sidebar->setFixedWidth(width);
    return;
  }
  auto* animation = new QVariantAnimation(sidebar);
  animation->setObjectName("sidebarMotion");
  animation->setDuration(shellMilliseconds);
  animation->setEasingCurve(shellCurve());
  animation->setStartValue(sidebar->width());
  animation->setEndValue(width);
  QObject::connect(animation, &QVariantAnimation::valueChanged, sidebar,
                   [sidebar](const QVariant& value) { sidebar->setFixedWidth(value.toInt()); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ShellMotion::fadeIn(QWidget* widget, int milliseconds, const QEasingCurve& curve) {
  auto* animation = fade(widget, 0, 1, milliseconds, curve);
  QObject::connect(animation, &QAbstractAnimation::finished, widget,
                   [widget] { widget->setGraphicsEffect(nullptr); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ShellMotion::fadeOutAndDelete(QWidget* widget, int milliseconds, const QEasingCurve& curve,
                                   bool animate) {
  if (!animate) {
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
