#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The typed text of a mail body as paragraphs of words: cut at line breaks, then at spaces,
// with empty words and lines without a word dropped, so runs of spaces or of line breaks make
// nothing. Every other character (a tab too) belongs to a word.
std::vector<std::vector<std::string>> paragraphs(std::string_view typed);

} // namespace orv
