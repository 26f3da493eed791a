/*
 * Defines the states of an insight and the text that stands for each; the order of states is not
 * enforced here.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The life of an insight: proposed, confirmed, changed after confirming, withdrawn.
enum class MeetingInsightStatus { proposed, confirmed, changed, withdrawn };

template <> struct EnumCases<MeetingInsightStatus> {
  static constexpr std::string_view typeName = "MeetingInsightStatus";
  // A new state needs a pair here as well as an enumerator. Renaming a text changes what stored
  // insights must contain to be read.
  static constexpr std::array cases{
      std::pair{MeetingInsightStatus::proposed, std::string_view("proposed")},
      std::pair{MeetingInsightStatus::confirmed, std::string_view("confirmed")},
      std::pair{MeetingInsightStatus::changed, std::string_view("changed")},
      std::pair{MeetingInsightStatus::withdrawn, std::string_view("withdrawn")},
  };
};

} // namespace orv
