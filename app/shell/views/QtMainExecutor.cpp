#include "app/shell/views/QtMainExecutor.h"

#include <algorithm>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace orv {

QtMainExecutor::QtMainExecutor(QObject* context) : context_(context) {}

QtMainExecutor::~QtMainExecutor() {
  dropPending();
}

uint64_t QtMainExecutor::keep(Pending& pending, Task task) {
  std::lock_guard lock(pending.mutex);
  const uint64_t ticket = pending.next++;
  pending.tasks.emplace(ticket, std::move(task));
  return ticket;
}

void QtMainExecutor::runTicket(const std::weak_ptr<Pending>& weak, uint64_t ticket) {
  const std::shared_ptr<Pending> pending = weak.lock();
  if (!pending)
    return;
  Task task;
  {
    std::lock_guard lock(pending->mutex);
    auto it = pending->tasks.find(ticket);
    if (it == pending->tasks.end())
      return; // dropped
    task = std::move(it->second);
    pending->tasks.erase(it);
  }
  task();
}

void QtMainExecutor::post(Task task) {
  const uint64_t ticket = keep(*pending_, std::move(task));
  QMetaObject::invokeMethod(
      context_, [pending = std::weak_ptr(pending_), ticket] { runTicket(pending, ticket); },
      Qt::QueuedConnection);
}

Cancellable QtMainExecutor::postAfter(Duration delay, Task task) {
  Cancellable handle;
  // A delay already past runs at once (Qt refuses to start a timer of negative interval).
  auto ms =
      std::max(std::chrono::ceil<std::chrono::milliseconds>(delay), std::chrono::milliseconds(0));
  const uint64_t ticket = keep(*pending_, [handle, task = std::move(task)] {
    if (!handle.isCancelled())
      task();
  });
  QObject* context = context_;
  // The timer is started on the GUI thread, whichever thread asked.
  QMetaObject::invokeMethod(
      context,
      [context, ms, pending = std::weak_ptr(pending_), ticket] {
        QTimer::singleShot(ms, context, [pending, ticket] { runTicket(pending, ticket); });
      },
      Qt::QueuedConnection);
  return handle;
}

void QtMainExecutor::dropPending() {
  // Freed outside the lock: what a task holds may post again as it goes, and that is dropped
  // on the next round.
  for (;;) {
    std::map<uint64_t, Task> dropped;
    {
      std::lock_guard lock(pending_->mutex);
      dropped.swap(pending_->tasks);
    }
    if (dropped.empty())
      return;
    dropped.clear();
  }
}

size_t QtMainExecutor::pendingCount() const {
  std::lock_guard lock(pending_->mutex);
  return pending_->tasks.size();
}

} // namespace orv
