#pragma once

#include <exception>
#include <string>

namespace orv {

// The text of a caught failure, for log and trace lines.
struct ErrorText {
  // The exception's own message, or "unknown error" for anything that is not a std::exception
  // (or no exception at all).
  static std::string of(const std::exception_ptr& error) {
    try {
      if (error)
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
    }
    return "unknown error";
  }
};

} // namespace orv
