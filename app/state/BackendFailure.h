#pragma once

#include <string>
#include <variant>

namespace orv {

// A failed backend call as the shell tells them apart: only `unauthorized` (401 without a JSON
// error body) ends a stored session; `unreachable` is a call that got no answer (no connection,
// the server down, a time-out), `other` an answer that was an error.
struct BackendFailure {
  enum class Kind { unauthorized, unreachable, other };
  Kind kind = Kind::other;
  std::string description;
};

template <class T> using BackendResult = std::variant<T, BackendFailure>;

} // namespace orv
