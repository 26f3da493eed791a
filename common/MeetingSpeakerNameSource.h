/*
 * Defines the possible origins of a speaker's name and, through an EnumCases specialisation, the
 * text that stands for each.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// Where a speaker's display name came from.
enum class MeetingSpeakerNameSource { enrolledOwner, calendar, roster, mention, manual, unknown };

template <> struct EnumCases<MeetingSpeakerNameSource> {
  static constexpr std::string_view typeName = "MeetingSpeakerNameSource";
  // The array takes its size from the entries, so an enumerator added without its pair still
  // compiles. The strings are independent of the C++ names: renaming an enumerator leaves its text
  // as it was.
  static constexpr std::array cases{
      std::pair{MeetingSpeakerNameSource::enrolledOwner, std::string_view("enrolledOwner")},
      std::pair{MeetingSpeakerNameSource::calendar, std::string_view("calendar")},
      std::pair{MeetingSpeakerNameSource::roster, std::string_view("roster")},
      std::pair{MeetingSpeakerNameSource::mention, std::string_view("mention")},
      std::pair{MeetingSpeakerNameSource::manual, std::string_view("manual")},
      std::pair{MeetingSpeakerNameSource::unknown, std::string_view("unknown")},
  };
};

} // namespace orv
