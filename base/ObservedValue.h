#pragma once

#include "base/Signal.h"

#include <utility>

namespace orv {

// A property of an observable model. Assigning a value equal (==) to the stored one stores it
// without telling anyone; any other assignment is announced once through `changed`.
template <class T> class ObservedValue {
public:
  ObservedValue() = default;
  explicit ObservedValue(T initial) : value_(std::move(initial)) {}

  const T& get() const { return value_; }

  void set(T value) {
    const bool differs = !(value == value_);
    value_ = std::move(value);
    if (differs)
      changed.notify();
  }

  Signal<> changed;

private:
  T value_{};
};

} // namespace orv
