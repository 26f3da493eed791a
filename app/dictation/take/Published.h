#pragma once

#include "base/Signal.h"

#include <optional>
#include <utility>

namespace orv {

// A published field of a view model: every assignment, equal or not, is announced on `changed`
// with the new value, after `willChange` (the model-wide signal) told observers it is coming;
// then `didChange` (model-wide too) tells those who read the whole model that it has settled.
namespace published {
template <class U> constexpr bool isOptional = false;
template <class U> constexpr bool isOptional<std::optional<U>> = true;
} // namespace published

template <class T> class Published {
public:
  static constexpr bool isOptional = published::isOptional<T>;

  Published(Signal<>& willChange, Signal<>& didChange, T initial)
      : willChange_(willChange), didChange_(didChange), value_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  operator const T&() const { return value_; }
  // Reads as the field's own type does: an optional field tests, dereferences and points like
  // the optional; any other field points at its value.
  explicit operator bool() const requires isOptional { return value_.has_value(); }
  decltype(auto) operator*() const {
    if constexpr (isOptional)
      return *value_;
    else
      return (value_);
  }
  auto operator->() const {
    if constexpr (isOptional)
      return &*value_;
    else
      return &value_;
  }

  Published& operator=(T value) {
    willChange_.notify();
    value_ = std::move(value);
    changed.notify(value_);
    didChange_.notify();
    return *this;
  }

  Signal<const T&> changed;

private:
  Signal<>& willChange_;
  Signal<>& didChange_;
  T value_;
};

} // namespace orv
