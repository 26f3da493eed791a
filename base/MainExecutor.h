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
  // The executor must outlive its installation; pass nullptr to restore the default.
  static void install(Executor* executor);
};

} // namespace orv
