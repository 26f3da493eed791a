/*
 * Supplies the texts for the two transcript modes and the rounded length in minutes.
 */
#include "app/notes/MeetingDocumentMode.h"

#include <cmath>
#include <limits>

namespace orv {

std::string_view rawValue(MeetingDocumentMode mode) {
  return mode == MeetingDocumentMode::full ? "full" : "clean";
}

std::string_view meetingDocumentTabTitle(MeetingDocumentMode mode) {
  return mode == MeetingDocumentMode::full ? "Full transcript" : "Clean transcript";
}

std::optional<std::string> meetingFullLength(std::optional<double> durationSeconds) {
  if (!durationSeconds || !std::isfinite(*durationSeconds))
    return std::nullopt;
  const double minutes = std::round(*durationSeconds / 60); // halves away from zero
  // As a double the int64_t maximum rounds up to 2^63, so the comparison must include equality to
  // keep the cast below in range.
  if (std::fabs(minutes) >= double(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  // 90 seconds round to 2, while 20 seconds round to 0 and are raised to 1.
  const int64_t whole = std::max<int64_t>(1, int64_t(minutes));
  return std::to_string(whole) + " min";
}

} // namespace orv
