#pragma once

#include <string_view>
#include <vector>

namespace orv {

// Text cut at a separator character.
struct TextPieces {
  // The pieces between separators, empty ones dropped, in order ("a//b/" gives "a", "b").
  static std::vector<std::string_view> nonEmpty(std::string_view text, char separator);
};

} // namespace orv
