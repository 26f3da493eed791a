#pragma once

#include "base/TextRange.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orv {

// One match of an IcuRegex: the whole range and the range of each capture group (group 0 is the
// whole match; a group that took no part in the match has no range).
struct RegexMatch {
  TextRange range;
  std::vector<std::optional<TextRange>> groups;

  // The text of group `n` in `text`, empty when the group did not take part.
  std::string_view group(std::string_view text, std::size_t n) const {
    if (n >= groups.size() || !groups[n])
      return {};
    return text.substr(groups[n]->begin, groups[n]->length());
  }
  std::string_view matched(std::string_view text) const {
    return text.substr(range.begin, range.length());
  }
};

} // namespace orv
