/*
 * Cuts text in one forward scan over bytes, returning views into the caller's buffer, which must
 * outlive them.
 */
#include "base/TextLines.h"

namespace orv {

std::vector<std::string_view> TextLines::split(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    // In the three-byte case the mask drops the lowest bit, so last bytes 0xA8 and 0xA9 both
    // match.
    if (c >= 0x0A && c <= 0x0D)
      length = 1;
    else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
      length = 2; // U+0085
    else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
             (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8)
      length = 3; // U+2028, U+2029
    if (length == 0) {
      ++i;
      continue;
    }
    out.push_back(text.substr(start, i - start));
    i += length;
    start = i;
  }
  out.push_back(text.substr(start));
  return out;
}

} // namespace orv
