#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orv {

// User-perceived characters (extended grapheme clusters) of UTF-8 text, by ICU's character
// break rules. Offsets are byte offsets.
class Graphemes {
public:
  // Every boundary from 0 to the text's size, both included (only 0 for an empty text).
  static std::vector<std::size_t> boundaries(std::string_view text);
  static std::size_t count(std::string_view text);
  // The first / last `n` characters (the whole text when it has fewer).
  static std::string_view prefix(std::string_view text, std::size_t n);
  static std::string_view suffix(std::string_view text, std::size_t n);
  // The characters one by one, as views into the text.
  static std::vector<std::string_view> split(std::string_view text);
  // ASCII without carriage returns: every byte is one character, with no look-up needed.
  static bool oneCharacterPerByte(std::string_view text);
};

} // namespace orv
