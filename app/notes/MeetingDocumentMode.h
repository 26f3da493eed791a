#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The two ways the meeting page shows a transcript, in the order of their tabs.
enum class MeetingDocumentMode { clean, full };

inline constexpr std::array<MeetingDocumentMode, 2> allMeetingDocumentModes{
    MeetingDocumentMode::clean, MeetingDocumentMode::full};

std::string_view rawValue(MeetingDocumentMode mode);
// "Clean transcript" / "Full transcript".
std::string_view meetingDocumentTabTitle(MeetingDocumentMode mode);

// The length shown beside the full tab: whole minutes, halves away from zero, at least 1, then
// " min". Nothing without a duration; a duration that is not finite or too large to count in
// minutes shows nothing either (the backend never sends one, and no length beats a wrong one).
std::optional<std::string> meetingFullLength(std::optional<double> durationSeconds);

} // namespace orv
