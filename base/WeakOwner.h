#pragma once

#include "base/Clock.h"
#include "base/Executor.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace orv {

template <class T> class OwnerToken;

// What a callback handed to another object holds of its owner: never the owner itself, only
// this. `bind` and `post` run the body with the owner while it is alive and do nothing (or give
// `whenGone`) once it is gone.
//
// Two owners are named this way. One with an `OwnerToken` member: the callback holds only the
// token, which cannot keep the owner alive; it is safe because the owner lives and dies on its
// own thread and the body runs there too, so a callback from another thread goes through
// `bindOn` (a build with assertions, the test command's, stops where a callback reaches the
// owner on another thread than the first one did). And one held by a shared_ptr
// (`WeakOwner<T>(weak_from_this())`), which the body holds, and so keeps alive, on any thread for
// as long as it runs.
template <class T> class WeakOwner {
public:
  WeakOwner() = default;
  explicit WeakOwner(std::weak_ptr<T*> cell) : life_(std::move(cell)) {}
  explicit WeakOwner(std::weak_ptr<T> shared) : life_(std::move(shared)) {}

  // The owner, held while the result is (a token's owner: on its own thread, where it cannot
  // go meanwhile); null once it is gone.
  std::shared_ptr<T> lock() const {
    if (const auto* cell = std::get_if<std::weak_ptr<T*>>(&life_)) {
      auto held = cell->lock();
      if (!held || !*held)
        return nullptr;
      checkThread(); // `held` keeps the token's thread mark
      return std::shared_ptr<T>(held, *held);
    }
    return std::get<std::weak_ptr<T>>(life_).lock();
  }
  bool alive() const { return lock() != nullptr; }

  // A callable taking `args...` that runs `body(owner, args...)` while the owner is alive. It
  // takes only what the body takes, so that Qt's connect finds how many of a signal's arguments
  // it wants.
  template <class F> auto bind(F body) const {
    return
        [self = *this, body = std::move(body)](auto&&... args) mutable
        -> decltype(std::declval<F&>()(std::declval<T&>(), std::forward<decltype(args)>(args)...),
                    void()) {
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
  friend class OwnerToken<T>;
  // An OwnerToken's cell, and the mark of the thread on which its owner is reached.
  WeakOwner(std::weak_ptr<T*> cell, std::atomic<std::thread::id>* thread)
      : life_(std::move(cell)), thread_(thread) {}

  // The first thread on which a callback reaches a token's owner is the owner's: a callback
  // that reaches it on another is a fault, stopped where assertions are built in.
  void checkThread() const {
#ifndef NDEBUG
    if (!thread_)
      return;
    std::thread::id first;
    const auto here = std::this_thread::get_id();
    if (!thread_->compare_exchange_strong(first, here))
      assert(first == here && "an OwnerToken's owner is reached on another thread than its own: "
                              "hop to it through bindOn");
#endif
  }

  std::variant<std::weak_ptr<T*>, std::weak_ptr<T>> life_;
  std::atomic<std::thread::id>* thread_ = nullptr; // an OwnerToken's, kept alive by its cell
};

} // namespace orv
