/*
 * Re-runs a widget's colour code after a theme switch. attach applies once and leaves a follower
 * owned by the widget; appearanceChanged then queues each live follower, which compares the window
 * colour with the one it last applied.
 */
#include "app/design/views/AppearanceFollower.h"

#include <QApplication>
#include <QPalette>

#include <set>

namespace orv {
namespace {

std::set<AppearanceFollower*>& liveFollowers() {
  static std::set<AppearanceFollower*> followers;
  return followers;
}

} // namespace

AppearanceFollower::AppearanceFollower(QWidget* widget, std::function<void()> apply)
    : QObject(widget), widget_(widget), apply_(std::move(apply)),
      appliedFor_(QApplication::palette().color(QPalette::Window)) {
  liveFollowers().insert(this);
}

AppearanceFollower::~AppearanceFollower() {
  liveFollowers().erase(this);
}

void AppearanceFollower::attach(QWidget* widget, std::function<void()> apply) {
  if (!widget || !apply)
    return;
  apply();
  new AppearanceFollower(widget, std::move(apply));
}

void AppearanceFollower::appearanceChanged() {
  for (AppearanceFollower* follower : liveFollowers())
    follower->queue();
}

void AppearanceFollower::queue() {
  // Several changes in one turn share a single call; light to dark and back again applies nothing.
  if (queued_)
    return;
  queued_ = true;
  QPointer<AppearanceFollower> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self)
          self->applyIfChanged();
      },
      Qt::QueuedConnection);
}

void AppearanceFollower::applyIfChanged() {
  // Cleared before apply_ runs, so a change made during it can queue again.
  queued_ = false;
  const QColor now = QApplication::palette().color(QPalette::Window);
  if (!widget_ || now == appliedFor_)
    return;
  appliedFor_ = now;
  apply_();
}

} // namespace orv
