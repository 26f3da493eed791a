#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

namespace orv::OnDeviceStyler {

// Where a rewrite keeps time: the clock that measures the model's time, the executor whose timer
// bounds the model call, and the workers the model call runs on.
struct StyleRuntime {
  Clock& clock;
  Executor& timer;
  Executor& worker;

  // The system clock and the shared worker pool.
  static StyleRuntime standard();
};

} // namespace orv::OnDeviceStyler
