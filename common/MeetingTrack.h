#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// Which capture track: the user's own microphone, or the system audio that carries
// the other participants. allCases() lists microphone first.
enum class MeetingTrack { microphone, system };

template <> struct EnumCases<MeetingTrack> {
  static constexpr std::string_view typeName = "MeetingTrack";
  static constexpr std::array cases{
      std::pair{MeetingTrack::microphone, std::string_view("microphone")},
      std::pair{MeetingTrack::system, std::string_view("system")},
  };
};

} // namespace orv
