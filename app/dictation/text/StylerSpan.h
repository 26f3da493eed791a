#pragma once

#include "base/TextRange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// One word of a text as the rule passes see it: letters and digits, with inner apostrophes and
// colons ("don't", "3:30").
struct Span {
  std::string word; // lower-cased, with ’ written as '
  TextRange range;  // where it stands in the text

  // The spans of a text, in text order (only the first `limit`).
  static std::vector<Span> of(std::string_view text, std::size_t limit = SIZE_MAX);
};

// True when the text between span index-1 and span index is not empty and holds only blanks and
// hyphens.
bool joinedBySpaceOrHyphen(const std::vector<Span>& spans, std::size_t index,
                           std::string_view text);

} // namespace orv::OnDeviceStyler
