#pragma once

#include <exception>
#include <string>

namespace orv {

// Why the calendar service wrote no event, with the text the user is shown.
struct CalendarError : std::exception {
  enum class Kind { noAccess, invalidDate };

  explicit CalendarError(Kind kind) : kind(kind) {}
  static CalendarError noAccess() { return CalendarError(Kind::noAccess); }
  static CalendarError invalidDate() { return CalendarError(Kind::invalidDate); }

  Kind kind;
  const std::string& errorDescription() const;
  const char* what() const noexcept override { return errorDescription().c_str(); }
};

} // namespace orv
