#pragma once

#include "base/TextRange.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Replaces one range of a text by new text.
struct TextReplacement {
  TextRange range;
  std::string text;

  // Applies replacements from the last range to the first, so that earlier ranges stay valid.
  // Ranges must lie inside the text and must not overlap; one that breaks this (a caller's
  // fault) is skipped rather than corrupting the text.
  static std::string applyAll(std::string_view text, std::vector<TextReplacement> replacements);
};

} // namespace orv
