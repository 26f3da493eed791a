#include "app/shell/views/ShellMotion.h"

#include "app/dictation/take/views/WidgetFade.h"

#include <QVariantAnimation>
#include <QWidget>

namespace orv {

namespace {

// Stops and removes the widget's animation of that name, if one runs.
void stopAnimation(QWidget* widget, const char* name) {
  if (auto* running = widget->findChild<QAbstractAnimation*>(name, Qt::FindDirectChildrenOnly)) {
    running->stop();
    running->setObjectName({});
    running->deleteLater();
  }
}

} // namespace

QEasingCurve ShellMotion::shellCurve() {
  return WidgetFade::cubic({0.22, 1}, {0.36, 1});
}

QEasingCurve ShellMotion::easeInOut() {
  return WidgetFade::easeInOut();
}

QEasingCurve ShellMotion::easeOut() {
  return WidgetFade::cubic({0, 0}, {0.58, 1});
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

} // namespace orv
