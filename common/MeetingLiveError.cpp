/*
 * Turns a meeting error into the sentence shown to the user.
 */
#include "common/MeetingLiveError.h"

namespace orv {

std::string MeetingLiveError::description() const {
  switch (kind) {
  case Kind::notImplemented:
    return message + " is not built yet.";
  case Kind::staleRevision:
    // With expected 7 and got 5 this reads "(have 7, response was for 5)".
    return "Stale topic revision (have " + std::to_string(expected) + ", response was for " +
           std::to_string(got) + ").";
  case Kind::helper:
    return message;
  case Kind::backend:
    return "Meeting analysis failed (" + std::to_string(status) + "): " + message;
  case Kind::helperUnavailable:
    return "The Orvindle helper is not running.";
  }
  // Reached only if kind holds a value outside the enumerators.
  return {};
}

} // namespace orv
