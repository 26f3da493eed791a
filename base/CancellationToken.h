#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace orv {

// The calling task gave up on the work.
struct CancellationError : std::runtime_error {
  CancellationError() : std::runtime_error("The operation was cancelled.") {}
};

// The cancellation of a calling task, shared by the caller (who cancels) and the work (which
// listens). Copies share one state. Handlers run once, on the thread that cancels; one added
// after the cancellation runs at once on the adding thread.
class CancellationToken {
public:
  using Handler = std::function<void()>;
  using Registration = uint64_t;

  CancellationToken() : state_(std::make_shared<State>()) {}

  void cancel() const {
    std::map<Registration, Handler> handlers;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->cancelled)
        return;
      state_->cancelled = true;
      handlers.swap(state_->handlers);
    }
    for (auto& [id, handler] : handlers)
      handler();
  }
  bool isCancelled() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
  }
  Registration onCancel(Handler handler) const {
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->cancelled) {
        Registration id = state_->next++;
        state_->handlers.emplace(id, std::move(handler));
        return id;
      }
    }
    handler();
    return 0;
  }
  void removeHandler(Registration id) const {
    std::lock_guard lock(state_->mutex);
    state_->handlers.erase(id);
  }

private:
  struct State {
    std::mutex mutex;
    bool cancelled = false;
    Registration next = 1;
    std::map<Registration, Handler> handlers;
  };
  std::shared_ptr<State> state_;
};

} // namespace orv
