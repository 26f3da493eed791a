/*
 * Drives hover progress and sidebar width with named animations parented to the object they
 * change. The earlier animation of a name is stopped before another starts, so two never write the
 * same value, and the new one sets out from the value reached so far.
 */
#include "app/shell/views/ShellMotion.h"

#include "app/dictation/take/views/WidgetFade.h"

#include <cmath>

#include <QVariantAnimation>
#include <QWidget>

namespace orv {

namespace {

// Runs a named animation of a number from `from` to `to` on `owner`, calling `onValue` with
// each value; a running one of that name stops first.
void animateValue(QObject* owner, const char* name, int milliseconds, const QEasingCurve& curve,
                  double from, double to, std::function<void(double)> onValue) {
  WidgetFade::stopAnimation(owner, name);
  auto* animation = new QVariantAnimation(owner);
  animation->setObjectName(name);
  animation->setDuration(milliseconds);
  animation->setEasingCurve(curve);
  animation->setStartValue(from);
  animation->setEndValue(to);
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [onValue](const QVariant& value) { onValue(value.toDouble()); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QEasingCurve ShellMotion::shellCurve() {
  return WidgetFade::cubic({0.22, 1}, {0.36, 1});
}

QEasingCurve ShellMotion::easeOut() {
  return WidgetFade::cubic({0, 0}, {0.58, 1});
}

// `progress` is captured by reference and written until the animation ends, so it must live as
// long as `owner`. An owner has room for one such motion: easing a second value on it stops the
// first midway.
void ShellMotion::ease(QObject* owner, double& progress, double to, bool animate,
                       std::function<void()> apply) {
  WidgetFade::stopAnimation(owner, "hoverMotion");
  if (!animate || progress == to) {
    progress = to;
    apply();
    return;
  }
  // Turning back at 0.4 runs from 0.4 to 0 over the full 150 ms.
  animateValue(owner, "hoverMotion", hoverMilliseconds, easeOut(), progress, to,
               [&progress, apply](double value) {
                 progress = value;
                 apply();
               });
}

void ShellMotion::resizeSidebar(QWidget* sidebar, int width, bool animate) {
  auto* running =
      sidebar->findChild<QVariantAnimation*>("sidebarMotion", Qt::FindDirectChildrenOnly);
  if (!animate) {
    // An immediate request for the width already being animated to must not cut the motion short;
    // for another width the animation is stopped, or its next step would overwrite the new one.
    if (running && running->endValue().toInt() == width)
      return;
    WidgetFade::stopAnimation(sidebar, "sidebarMotion");
    sidebar->setFixedWidth(width);
    return;
  }
  WidgetFade::stopAnimation(sidebar, "sidebarMotion");
  if (sidebar->width() == width) {
    sidebar->setFixedWidth(width);
    return;
  }
  animateValue(sidebar, "sidebarMotion", shellMilliseconds, shellCurve(), sidebar->width(), width,
               [sidebar](double value) { sidebar->setFixedWidth(int(std::lround(value))); });
}

} // namespace orv
