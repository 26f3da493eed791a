/*
 * Keeps the handler under a mutex that deliver() holds during the call, so cancel() waits for it
 * and the handler must not call back in.
 */
#include "platform/network/ScriptedPathMonitor.h"

namespace orv {

void ScriptedPathMonitor::start(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ScriptedPathMonitor::cancel() {
  std::lock_guard lock(mutex_);
  handler_ = nullptr;
}

void ScriptedPathMonitor::deliver(const NetworkPath& path) {
  std::lock_guard lock(mutex_);
  if (handler_)
    handler_(path);
}

bool ScriptedPathMonitor::isStarted() const {
  std::lock_guard lock(mutex_);
  return bool(handler_);
}

} // namespace orv
