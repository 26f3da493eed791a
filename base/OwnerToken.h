#pragma once

#include "base/WeakOwner.h"

#include <atomic>
#include <memory>
#include <thread>

namespace orv {

// An owner's own life, for the callbacks it hands to other objects: they hold `weak()` (or use
// the forms below) and reach the owner only while it is alive. Declare it as the owner's last
// member, so that it ends first, or call `end()` at the top of the destructor when a member's
// teardown may call back.
//
//   class Poller {
//     OwnerToken<Poller> life_{this};  // last member
//     void again() { next_ = life_.postAfter(main_, seconds(1), [](Poller& p) { p.poll(); }); }
//   };
//
// The owner lives and dies on one thread, and the bodies run on that thread.
template <class T> class OwnerToken {
public:
  explicit OwnerToken(T* owner) : cell_(std::make_shared<Cell>(owner)) {}
  ~OwnerToken() { end(); }
  OwnerToken(const OwnerToken&) = delete;
  OwnerToken& operator=(const OwnerToken&) = delete;

  // From here on no callback reaches the owner.
  void end() { cell_->owner = nullptr; }

  WeakOwner<T> weak() const {
    return WeakOwner<T>(std::shared_ptr<T*>(cell_, &cell_->owner), &cell_->thread);
  }

  template <class F> auto bind(F body) const { return weak().bind(std::move(body)); }
  template <class R, class F> auto bindOr(R whenGone, F body) const {
    return weak().bindOr(std::move(whenGone), std::move(body));
  }
  template <class F, class G> auto bindOrElse(F body, G whenGone) const {
    return weak().bindOrElse(std::move(body), std::move(whenGone));
  }
  template <class F> auto bindOn(Executor& executor, F body) const {
    return weak().bindOn(executor, std::move(body));
  }
  template <class F> void post(Executor& executor, F body) const {
    weak().post(executor, std::move(body));
  }
  template <class F> Cancellable postAfter(Executor& executor, Duration delay, F body) const {
    return weak().postAfter(executor, delay, std::move(body));
  }

private:
  struct Cell {
    explicit Cell(T* o) : owner(o) {}
    T* owner;
    std::atomic<std::thread::id> thread{}; // where the callbacks reach the owner; see WeakOwner
  };
  std::shared_ptr<Cell> cell_;
};

} // namespace orv
