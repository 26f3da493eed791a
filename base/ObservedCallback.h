#pragma once

#include "base/Signal.h"

#include <functional>
#include <utility>

namespace orv {

template <class Signature> class ObservedCallback;

// A callback property of an observable model. Callbacks cannot be compared, so every
// assignment is announced through `changed`. Calling an unset callback does nothing.
template <class... Args> class ObservedCallback<void(Args...)> {
public:
  using Function = std::function<void(Args...)>;

  const Function& get() const { return function_; }

  void set(Function function) {
    function_ = std::move(function);
    changed.notify();
  }

  void operator()(Args... args) const {
    if (function_)
      function_(std::forward<Args>(args)...);
  }

  Signal<> changed;

private:
  Function function_;
};

} // namespace orv
