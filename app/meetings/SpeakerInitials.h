#pragma once

#include <string>
#include <string_view>

namespace orv {

// The upper-cased first letters of a name's first and last words (one letter for one word,
// nothing for a blank name); words are split at spaces.
std::string speakerInitials(std::string_view name);

} // namespace orv
