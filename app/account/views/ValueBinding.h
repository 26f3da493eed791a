#pragma once

#include <functional>

namespace orv {

// A two-way binding to a value its owner keeps: read it with get, write it with set.
template <class T> struct ValueBinding {
  std::function<T()> get;
  std::function<void(T)> set;
};

} // namespace orv
