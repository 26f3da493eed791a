#pragma once

#include <string_view>
#include <vector>

namespace orv {

// Lines of UTF-8 text.
class TextLines {
public:
  // The pieces between newline characters: each of U+000A to U+000D, U+0085, U+2028 and U+2029
  // ends a piece, so "\r\n" leaves an empty piece between its two characters. A text without
  // any gives itself; a trailing newline gives a last, empty piece.
  static std::vector<std::string_view> split(std::string_view text);
};

} // namespace orv
