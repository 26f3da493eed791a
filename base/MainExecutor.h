#pragma once

#include "base/Executor.h"

#include <memory>

namespace orv {

// The main executor: views, controllers and observable models run here. Processes without an
// event loop get a dedicated serial thread; the Qt application installs its own event loop.
class MainExecutor {
public:
  static Executor& shared();
  // Routes main-queue work to `executor` (the Qt event loop, or a test's manual clock).
  // The executor must outlive its installation; pass nullptr to restore the default. Returns
  // once no thread is still handing work to the executor it replaces, so that executor may go.
  static void install(Executor* executor);
  // What runs main-queue work while no executor is installed: `executor`, or with nullptr the
  // dedicated serial thread. A process whose main thread has ended its event loop sets one that
  // runs nothing, so work posted during its teardown never runs on another thread.
  static void setDefault(Executor* executor);
};

} // namespace orv
