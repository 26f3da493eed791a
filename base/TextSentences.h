#pragma once

#include <string_view>
#include <vector>

namespace orv {

// Sentences of UTF-8 text by ICU's sentence break rules (root locale). Each piece is a view into
// the text as the rules cut it, trailing spaces and line breaks included; nothing is dropped.
class TextSentences {
public:
  static std::vector<std::string_view> split(std::string_view text);
};

} // namespace orv
