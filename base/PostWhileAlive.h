#pragma once

#include "base/Executor.h"

#include <memory>
#include <utility>

namespace orv {

// Posts a ticket that runs `task` only while `owner` is alive, and keeps the owner alive while
// it runs; once the owner is gone the ticket does nothing.
inline void postWhileAlive(Executor& executor, std::weak_ptr<const void> owner, Task task) {
  executor.post([owner = std::move(owner), task = std::move(task)] {
    if (auto alive = owner.lock())
      task();
  });
}

} // namespace orv
