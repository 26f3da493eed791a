/*
 * Accepts only the 36-character form with dashes at offsets 8, 13, 18 and 23, and upper-cases its
 * hex digits so that equal UUIDs compare equal as strings.
 */
#include "base/CanonicalUUID.h"

#include <cctype>

namespace orv {

std::optional<std::string> canonicalUUID(const std::string& text) {
  if (text.size() != 36)
    return std::nullopt;
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Fails both ways: a dash elsewhere, or something else where a dash belongs.
    if (dash != (out[i] == '-'))
      return std::nullopt;
    if (!dash) {
      if (!std::isxdigit(static_cast<unsigned char>(out[i])))
        return std::nullopt;
      out[i] = char(std::toupper(static_cast<unsigned char>(out[i])));
    }
  }
  return out;
}

} // namespace orv
