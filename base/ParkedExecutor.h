#pragma once

#include "base/Executor.h"

namespace orv {

// Keeps what is posted and never runs it: main-queue work posted once the application's event
// loop has ended has no thread left to run on, and what it holds (windows among it) may not be
// freed off the GUI thread either. The process ends without freeing it.
class ParkedExecutor final : public Executor {
public:
  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;
};

} // namespace orv
