/*
 * Defines the kinds of insight and the text that stands for each.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// What an insight records.
enum class MeetingInsightKind { action, decision };

template <> struct EnumCases<MeetingInsightKind> {
  static constexpr std::string_view typeName = "MeetingInsightKind";
  // The list is kept by hand, so a new enumerator needs its own pair here too.
  static constexpr std::array cases{
      std::pair{MeetingInsightKind::action, std::string_view("action")},
      std::pair{MeetingInsightKind::decision, std::string_view("decision")},
  };
};

} // namespace orv
