#pragma once

#include "base/Executor.h"

#include <optional>
#include <utility>

namespace orv {

// The handle of delayed work, cancelled when its holder goes or a new handle takes its place:
// a member so held needs no destructor to remember it.
class ScopedCancellable {
public:
  ScopedCancellable() = default;
  ScopedCancellable(Cancellable handle) : handle_(std::move(handle)) {} // NOLINT: from postAfter
  ~ScopedCancellable() { cancel(); }
  ScopedCancellable(const ScopedCancellable&) = delete;
  ScopedCancellable& operator=(const ScopedCancellable&) = delete;
  ScopedCancellable(ScopedCancellable&& other) noexcept
      : handle_(std::exchange(other.handle_, {})) {}
  ScopedCancellable& operator=(ScopedCancellable&& other) noexcept {
    if (this != &other) {
      cancel();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }

  // Cancels the work held, if any, and holds none.
  void cancel() {
    if (handle_)
      handle_->cancel();
    handle_.reset();
  }
  // Lets go of the handle without cancelling: the work is running or has run.
  void release() { handle_.reset(); }
  // Holds a handle: the work is pending or running.
  explicit operator bool() const { return handle_.has_value(); }

private:
  std::optional<Cancellable> handle_;
};

} // namespace orv
