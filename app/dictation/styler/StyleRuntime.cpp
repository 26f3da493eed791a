/*
 * Uses the one shared pool both as the timer and as the worker.
 */
#include "app/dictation/styler/StyleRuntime.h"

#include "base/WorkerPool.h"

namespace orv::OnDeviceStyler {

StyleRuntime StyleRuntime::standard() {
  return {Clock::system(), WorkerPool::shared(), WorkerPool::shared()};
}

} // namespace orv::OnDeviceStyler
