#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace orv {

// What a callback handed to another object holds of its owner: never the owner itself, only
// this. `bind` and `post` run the body with the owner while it is alive and do nothing (or give
// `whenGone`) once it is gone; the owner is held for as long as the body runs.
//
// Two owners are named this way: one with an `OwnerToken` member (it lives and dies on its own
// thread; the body must run there too, so a callback from another thread goes through `bindOn`),
// and one held by a shared_ptr (`WeakOwner<T>(weak_from_this())`), which the body keeps alive on
// any thread.
template <class T> class WeakOwner {
public:
  WeakOwner() = default;
  explicit WeakOwner(std::weak_ptr<T*> cell) : life_(std::move(cell)) {}
  explicit WeakOwner(std::weak_ptr<T> shared) : life_(std::move(shared)) {}

  // The owner, held while the result is; null once it is gone.
  std::shared_ptr<T> lock() const {
    if (const auto* cell = std::get_if<std::weak_ptr<T*>>(&life_)) {
      auto held = cell->lock();
      return held && *held ? std::shared_ptr<T>(held, *held) : nullptr;
    }
    return std::get<std::weak_ptr<T>>(life_).lock();
  }
  bool alive() const { return lock() != nullptr; }

  // A callable taking `args...` that runs `body(owner, args...)` while the owner is alive.
  template <class F> auto bind(F body) const {
    return [self = *this, body = std::move(body)](auto&&... args) mutable {
      if (auto owner = self.lock())
        body(*owner, std::forward<decltype(args)>(args)...);
    };
  }
  // As `bind`, answering `whenGone` once the owner is gone.
  template <class R, class F> auto bindOr(R whenGone, F body) const {
    return [self = *this, whenGone = std::move(whenGone),
            body = std::move(body)](auto&&... args) mutable -> R {
      if (auto owner = self.lock())
        return body(*owner, std::forward<decltype(args)>(args)...);
      return whenGone;
    };
  }
  // As `bind`, running `whenGone(args...)` once the owner is gone: whoever waits for a reply
  // gets it although its addressee is gone.
  template <class F, class G> auto bindOrElse(F body, G whenGone) const {
    return [self = *this, body = std::move(body),
            whenGone = std::move(whenGone)](auto&&... args) mutable {
      if (auto owner = self.lock())
        return body(*owner, std::forward<decltype(args)>(args)...);
      return whenGone(std::forward<decltype(args)>(args)...);
    };
  }
  // A callable that may be called on any thread: it posts `body(owner, args...)`, with copies
  // of the arguments, to `executor`, where it runs only if the owner is still alive then.
  // `executor` must outlive the callable.
  template <class F> auto bindOn(Executor& executor, F body) const {
    return [self = *this, &executor, body = std::move(body)](auto&&... args) {
      executor.post([self, body,
                     args = std::make_tuple(std::decay_t<decltype(args)>(
                         std::forward<decltype(args)>(args))...)]() mutable {
        if (auto owner = self.lock())
          std::apply([&](auto&... a) { body(*owner, a...); }, args);
      });
    };
  }

  template <class F> void post(Executor& executor, F body) const {
    executor.post(bind(std::move(body)));
  }
  template <class F> Cancellable postAfter(Executor& executor, Duration delay, F body) const {
    return executor.postAfter(delay, bind(std::move(body)));
  }

private:
  std::variant<std::weak_ptr<T*>, std::weak_ptr<T>> life_;
};

} // namespace orv
