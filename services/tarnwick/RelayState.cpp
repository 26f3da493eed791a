/*
 * Hands one result between threads under a mutex, setting flag and result together so that a woken
 * waiter sees both.
 */
#include "services/tarnwick/RelayState.h"

namespace orv {

void RelayState::finish(std::optional<nlohmann::json> result) {
  {
    std::lock_guard guard(lock_);
    if (finished_)
      return;
    finished_ = true;
    result_ = std::move(result);
  }
  done_.notify_all();
}

std::optional<nlohmann::json> RelayState::wait(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  // The predicate also covers a finish that came before the wait.
  done_.wait_for(guard, timeout, [this] { return finished_; });
  return result_;
}

} // namespace orv
