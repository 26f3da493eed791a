#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A coloured label on a mail row; colours are 0xRRGGBB (the top byte is ignored).
struct GmailChip {
  std::string text;
  std::uint32_t bg = 0;
  std::uint32_t fg = 0;
  bool operator==(const GmailChip&) const = default;
};

} // namespace orv
