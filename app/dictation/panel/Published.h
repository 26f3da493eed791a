#pragma once

#include "base/Signal.h"

#include <utility>

namespace orv {

// A published field of a view model: every assignment, equal or not, is announced on `changed`
// with the new value, after `willChange` (the model-wide signal) told observers it is coming.
template <class T> class Published {
public:
  Published(Signal<>& willChange, T initial)
      : willChange_(willChange), value_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  operator const T&() const { return value_; }

  Published& operator=(T value) {
    willChange_.notify();
    value_ = std::move(value);
    changed.notify(value_);
    return *this;
  }

  Signal<const T&> changed;

private:
  Signal<>& willChange_;
  T value_;
};

} // namespace orv
