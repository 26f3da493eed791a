/*
 * Maps the error's kind to a function-local static string, so the returned reference and the
 * pointer from what() outlive the error object.
 */
#include "app/dictation/enhancement/CalendarSearchError.h"

namespace orv {

const std::string& CalendarSearchError::errorDescription() const {
  static const std::string unreadable =
      "The search for calendar events could not run: the server did not answer with a list of "
      "events. It may have no language model set up.";
  switch (kind) {
  case Kind::unreadableAnswer:
    break;
  }
  return unreadable;
}

} // namespace orv
