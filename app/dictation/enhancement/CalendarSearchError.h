#pragma once

#include <exception>
#include <string>

namespace orv {

// Why a search of a text for calendar events could not run, with the text the user is shown.
// An answer that is not a list of events is no "none found": the search did not happen.
struct CalendarSearchError : std::exception {
  enum class Kind {
    unreadableAnswer, // the backend's answer does not decode as events
  };

  Kind kind = Kind::unreadableAnswer;

  explicit CalendarSearchError(Kind kind) : kind(kind) {}
  static CalendarSearchError unreadableAnswer() {
    return CalendarSearchError(Kind::unreadableAnswer);
  }

  const std::string& errorDescription() const;
  const char* what() const noexcept override { return errorDescription().c_str(); }
};

} // namespace orv
