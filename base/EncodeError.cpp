/*
 * Builds the error's text once, at construction, so what() can return a pointer into it; an empty
 * path is left out.
 */
#include "base/EncodeError.h"

namespace orv {

EncodeError::EncodeError(std::string p, std::string text)
    : path(std::move(p)), explanation(std::move(text)) {
  what_ = description();
}

std::string EncodeError::description() const {
  return "The data couldn't be written because it isn't in the correct format. " + explanation +
         (path.empty() ? std::string() : " (at: " + path + ")");
}

} // namespace orv
