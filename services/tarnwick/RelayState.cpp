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
  done_.release();
}

std::optional<nlohmann::json> RelayState::wait(std::chrono::milliseconds timeout) {
  (void)done_.try_acquire_for(timeout);
  std::lock_guard guard(lock_);
  return result_;
}

} // namespace orv
