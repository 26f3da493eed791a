#include "base/TextTrimming.h"

#include "base/TextTrim.h"

namespace orv {

// The platform's white-space-and-newline set is Unicode's White_Space, which TextTrim trims.
std::string TextTrimming::trimmed(std::string_view text) {
  return std::string(TextTrim::whitespace(text));
}

} // namespace orv
