#pragma once

#include <cstddef>
#include <string_view>

namespace orv {

// The words of a text: pieces between Unicode white space that hold at least one letter or
// number. Pure; callable from any thread.
size_t countWords(std::string_view text);

} // namespace orv
