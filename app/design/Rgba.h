#pragma once

#include <string_view>

namespace orv {

// An sRGB colour; every component from 0 to 1.
struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const Rgba&) const = default;
};

// A colour from hexadecimal text: "#RRGGBB", "RGB", "#AARRGGBB" (alpha first). Characters that
// are neither letters nor digits are trimmed from both ends; any other length gives an almost
// transparent, almost black colour.
Rgba colorFromHex(std::string_view hex);

} // namespace orv
