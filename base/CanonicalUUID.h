#pragma once

#include <optional>
#include <string>

namespace orv {

// The canonical upper-case form of a UUID text; none when it is not one.
std::optional<std::string> canonicalUUID(const std::string& text);

} // namespace orv
