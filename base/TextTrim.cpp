/*
 * Narrows a view from both ends while a predicate accepts the code point there; the public trims
 * differ only in that predicate.
 */
#include "base/TextTrim.h"

#include "base/CharacterClass.h"

#include <unicode/utf8.h>

namespace orv {
namespace {

// The White_Space code points that end a line, which trimming blanks has to leave in place.
bool isLineEnd(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

template <class Pred> std::string_view trimWith(std::string_view text, Pred drop) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!drop(CharacterClass::decode(text, next)))
      break;
    // Moves on only once the code point was accepted, so the first one kept stays whole.
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    auto i = static_cast<int32_t>(end);
    UChar32 c;
    // U8_PREV steps `i` back one code point, not below `begin`; ill-formed bytes give a negative
    // value and are tested as U+FFFD.
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(begin), i, c);
    if (!drop(c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c)))
      break;
    end = static_cast<std::size_t>(i);
  }
  return text.substr(begin, end - begin);
}

} // namespace

std::string_view TextTrim::whitespace(std::string_view text) {
  return trimWith(text, [](char32_t c) { return CharacterClass::isWhitespace(c); });
}

std::string_view TextTrim::blanks(std::string_view text) {
  return trimWith(text,
                  [](char32_t c) { return CharacterClass::isWhitespace(c) && !isLineEnd(c); });
}

std::string_view TextTrim::characters(std::string_view text, std::u32string_view set) {
  return trimWith(text, [set](char32_t c) { return set.find(c) != std::u32string_view::npos; });
}

} // namespace orv
