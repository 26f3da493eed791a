#pragma once

#include "common/MeetingAgentJob.h"

#include <optional>
#include <string>

namespace orv {

// What a coding-agent job's row shows of the job: its repository's name, the status badge's
// text, whether it can still be cancelled, and the one progress line.
struct MeetingAgentJobRowContent {
  static std::string repoName(const MeetingAgentJob& job);
  static std::string statusText(MeetingAgentJobStatus status);
  static bool canCancel(MeetingAgentJobStatus status);
  // The last progress line when it is not empty; earlier lines are never shown.
  static std::optional<std::string> progressLine(const MeetingAgentJob& job);
  static bool showsBranch(const MeetingAgentJob& job);
  static bool showsResult(const MeetingAgentJob& job);
};

} // namespace orv
