/*
 * Defines the phases of a meeting session and the text that stands for each. It sets no rules
 * about which phase may follow which.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The phase of a meeting session.
enum class MeetingSessionPhase {
  preparing,
  recording,
  finalising,
  awaitingReview,
  running,
  completed,
  interrupted,
  failed
};

template <> struct EnumCases<MeetingSessionPhase> {
  static constexpr std::string_view typeName = "MeetingSessionPhase";
  // Each phase needs its pair, and the texts are part of the snapshot format: with "finalising"
  // respelt, a snapshot saved under the old text would no longer match a case.
  static constexpr std::array cases{
      std::pair{MeetingSessionPhase::preparing, std::string_view("preparing")},
      std::pair{MeetingSessionPhase::recording, std::string_view("recording")},
      std::pair{MeetingSessionPhase::finalising, std::string_view("finalising")},
      std::pair{MeetingSessionPhase::awaitingReview, std::string_view("awaitingReview")},
      std::pair{MeetingSessionPhase::running, std::string_view("running")},
      std::pair{MeetingSessionPhase::completed, std::string_view("completed")},
      std::pair{MeetingSessionPhase::interrupted, std::string_view("interrupted")},
      std::pair{MeetingSessionPhase::failed, std::string_view("failed")},
  };
};

} // namespace orv
