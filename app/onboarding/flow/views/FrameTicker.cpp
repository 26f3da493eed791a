/*
 * Drives the repaints of registered views from one 16 ms timer that runs only while something
 * moves. tick() stops the timer after a round without a visible moving view, so whoever starts an
 * animation has to call wake(); add() does that itself.
 */
#include "app/onboarding/flow/views/FrameTicker.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace orv {

FrameTicker& FrameTicker::shared() {
  static FrameTicker* ticker = new FrameTicker; // lives as long as the application
  return *ticker;
}

FrameTicker::FrameTicker() : timer_(new QTimer(this)) {
  timer_->setInterval(16);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

void FrameTicker::add(QWidget* view, std::function<bool()> moving, std::function<void()> onFrame) {
  // Keeps one entry per view, so adding a view again replaces its functions.
  remove(view);
  entries_.push_back({view, std::move(moving), std::move(onFrame)});
  connect(view, &QObject::destroyed, this, [this, view] { remove(view); });
  wake();
}

void FrameTicker::remove(QWidget* view) {
  std::erase_if(entries_, [view](const Entry& e) { return e.view == view; });
}

void FrameTicker::wake() {
  const bool anyMoving = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.view->isVisible() && e.moving();
  });
  if (anyMoving && !timer_->isActive())
    timer_->start();
}

int FrameTicker::tick() {
  int repainted = 0;
  const std::vector<Entry> entries = entries_; // a repaint may add or remove views
  for (const Entry& e : entries) {
    if (!e.view->isVisible() || !e.moving())
      continue;
    if (e.onFrame)
      e.onFrame();
    // update() only schedules the paint, so what onFrame changed is in place when the view is
    // drawn.
    e.view->update();
    ++repainted;
  }
  if (repainted == 0)
    timer_->stop();
  return repainted;
}

bool FrameTicker::isRunning() const {
  return timer_->isActive();
}

} // namespace orv
