/*
 * Names the three states of the backend analysis and pairs each with its text through EnumCases. A
 * new state needs both an enumerator and a pair.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// How the backend's meeting analysis is keeping up.
enum class MeetingBackendStatus { live, delayed, offline };

template <> struct EnumCases<MeetingBackendStatus> {
  static constexpr std::string_view typeName = "MeetingBackendStatus";
  static constexpr std::array cases{
      std::pair{MeetingBackendStatus::live, std::string_view("live")},
      std::pair{MeetingBackendStatus::delayed, std::string_view("delayed")},
      std::pair{MeetingBackendStatus::offline, std::string_view("offline")},
  };
};

} // namespace orv
