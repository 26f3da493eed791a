#include "app/shell/views/QtMainExecutor.h"

#include <algorithm>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace orv {

QtMainExecutor::QtMainExecutor(QObject* context) : context_(context) {}

void QtMainExecutor::post(Task task) {
  QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

Cancellable QtMainExecutor::postAfter(Duration delay, Task task) {
  Cancellable handle;
  // A delay already past runs at once (Qt refuses to start a timer of negative interval).
  auto ms =
      std::max(std::chrono::ceil<std::chrono::milliseconds>(delay), std::chrono::milliseconds(0));
  QObject* context = context_;
  // The timer is started on the GUI thread, whichever thread asked.
  QMetaObject::invokeMethod(
      context,
      [context, ms, handle, task = std::move(task)] {
        QTimer::singleShot(ms, context, [handle, task] {
          if (!handle.isCancelled())
            task();
        });
      },
      Qt::QueuedConnection);
  return handle;
}

} // namespace orv
