#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <functional>

namespace orv {

// Runs `fire` on `executor` first `first` from now and then every `interval`, at fixed due times
// so it does not drift, until the returned handle is cancelled.
Cancellable repeatEvery(Clock& clock, Executor& executor, Duration first, Duration interval,
                        std::function<void()> fire);

} // namespace orv
