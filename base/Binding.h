#pragma once

#include "base/Signal.h"

#include <functional>
#include <utility>

namespace orv {

// A two-way binding to a value its owner keeps: a view reads it through `get`, writes it
// through `set`, and redraws on `changed` when the owner announces changes made elsewhere.
template <class T> struct Binding {
  std::function<T()> get;
  std::function<void(T)> set;
  Signal<>* changed = nullptr;

  // A binding to a plain variable, for demos and tests.
  static Binding to(T& value, Signal<>* changed = nullptr) {
    return {[&value] { return value; },
            [&value, changed](T next) {
              value = std::move(next);
              if (changed)
                changed->notify();
            },
            changed};
  }
};

} // namespace orv
