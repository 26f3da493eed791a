#pragma once

#include "base/Executor.h"

class QObject;

namespace orv {

// Runs main-queue work on the Qt event loop of the thread that owns `context` (the GUI thread).
// Safe to post from any thread.
class QtMainExecutor final : public Executor {
public:
  explicit QtMainExecutor(QObject* context);
  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;

private:
  QObject* context_;
};

} // namespace orv
