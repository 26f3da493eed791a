#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class SettingsStore;

// Remembers a saved meeting note whose summary is missing or incomplete, in the integer list
// "meetingSummaryBacklog" (no duplicates; a value of another type starts the list afresh).
void addToMeetingSummaryBacklog(SettingsStore& settings, std::int64_t noteID);

// The title that should rename a saved meeting note: the proposal trimmed of white space,
// quotes and full stops, cut to 80 characters; nothing when it is empty, plain "meeting", or
// equal to either of the other two titles trimmed the same way.
std::optional<std::string> usableMeetingTitle(const std::optional<std::string>& proposed,
                                              const std::optional<std::string>& firstOther,
                                              const std::optional<std::string>& secondOther);

} // namespace orv
