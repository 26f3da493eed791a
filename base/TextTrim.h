#pragma once

#include <string_view>

namespace orv {

// Trimming of UTF-8 text, code point by code point.
class TextTrim {
public:
  // Removes White_Space code points (blanks, tabs, line ends) from both ends.
  static std::string_view whitespace(std::string_view text);
  // Removes blanks and tabs (White_Space without line ends) from both ends.
  static std::string_view blanks(std::string_view text);
  // Removes the code points of `set` (UTF-8) from both ends.
  static std::string_view characters(std::string_view text, std::u32string_view set);
};

} // namespace orv
