#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// The AI-chat mock-up's fixed conversation: the prompt shown when nothing was typed, the
// assistant's five-paragraph reply with its length in user-perceived characters, the action
// icons under it, and how much of each paragraph a reveal count shows.
struct ClaudeReply {
  static constexpr std::size_t paragraphCount = 5;

  static std::string_view samplePrompt();
  static const std::array<std::string_view, paragraphCount>& replyParagraphs();
  static const std::array<std::string_view, 3>& replyToolSymbols();
  // The sum of the paragraphs' grapheme counts, counted once for the life of the process.
  static int replyLength();
  // The bubble's text: `typed` without white space at either end, or the sample when that
  // leaves nothing.
  static std::string promptText(std::string_view typed);
  // The first characters of paragraph `index` that `replyChars` shows: all of it once the
  // count passes its end, nothing (an absent entry, not an empty one) before its start.
  static std::string_view shownOf(int replyChars, std::size_t index);
};

} // namespace orv
