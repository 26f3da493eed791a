/*
 * Names the states of a coding-agent job and pairs each with its text through EnumCases, the table
 * MeetingAgentJob's status depends on.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The state of a coding-agent job.
enum class MeetingAgentJobStatus { queued, running, succeeded, failed, cancelled, blocked };

template <> struct EnumCases<MeetingAgentJobStatus> {
  static constexpr std::string_view typeName = "MeetingAgentJobStatus";
  // A new state needs its own pair here; the array takes its length from the list. The texts are
  // part of the JSON form, so changing one makes stored jobs unreadable.
  static constexpr std::array cases{
      std::pair{MeetingAgentJobStatus::queued, std::string_view("queued")},
      std::pair{MeetingAgentJobStatus::running, std::string_view("running")},
      std::pair{MeetingAgentJobStatus::succeeded, std::string_view("succeeded")},
      std::pair{MeetingAgentJobStatus::failed, std::string_view("failed")},
      std::pair{MeetingAgentJobStatus::cancelled, std::string_view("cancelled")},
      std::pair{MeetingAgentJobStatus::blocked, std::string_view("blocked")},
  };
};

} // namespace orv
