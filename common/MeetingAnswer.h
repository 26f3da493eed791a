/*
 * Names the possible answers to a review question and pairs each with its text.
 * MeetingClaudePrompt approves only on yes; it treats no and unanswered alike.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The user's answer to a review question.
enum class MeetingAnswer { unanswered, yes, no };

template <> struct EnumCases<MeetingAnswer> {
  static constexpr std::string_view typeName = "MeetingAnswer";
  static constexpr std::array cases{
      std::pair{MeetingAnswer::unanswered, std::string_view("unanswered")},
      std::pair{MeetingAnswer::yes, std::string_view("yes")},
      std::pair{MeetingAnswer::no, std::string_view("no")},
  };
};

} // namespace orv
