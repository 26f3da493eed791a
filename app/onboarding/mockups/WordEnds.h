#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A text with the ends of its words: byte offsets of the white-space character after each word
// (exclusive end), and the text's end when it ends inside a word. The count is the number of
// words. Characters are user-perceived characters and white space is the Unicode White_Space
// property, so a no-break space ends a word and a combining mark never splits one.
struct WordEnds {
  std::string text;
  std::vector<std::size_t> ends;
  bool operator==(const WordEnds&) const = default;
};

WordEnds wordEndIndices(std::string text);

// The text shown once n words have appeared: nothing for n < 1; the first n words with the
// white space before and between them (not after) while words remain; else the whole text.
std::string_view revealedPrefix(std::int64_t n, const WordEnds& words);

} // namespace orv
