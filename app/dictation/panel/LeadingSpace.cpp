#include "app/dictation/panel/LeadingSpace.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"

#include <algorithm>
#include <array>

namespace orv {
namespace {

// After these a new word follows without a space.
constexpr std::array<char32_t, 10> opening{U'(',      U'[',      U'{',      U'<',      U'\u201C',
                                           U'\u2018', U'\u00AB', U'\u00BF', U'\u00A1', U'/'};
// A take that starts with one of these belongs to the word before it.
constexpr std::array<char32_t, 13> closing{U',', U'.', U';', U':',      U'!',      U'?',     U')',
                                           U']', U'}', U'%', U'\u2026', U'\u201D', U'\u2019'};

template <size_t N> bool isOneOf(char32_t c, const std::array<char32_t, N>& set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

} // namespace

bool LeadingSpace::wanted(std::string_view before, std::string_view take) {
  if (before.empty() || take.empty())
    return false;
  const char32_t first = CharacterClass::first(take);
  if (CharacterClass::isWhitespace(first) || isOneOf(first, closing))
    return false;
  const char32_t last = CharacterClass::first(Graphemes::suffix(before, 1));
  return !CharacterClass::isWhitespace(last) && !isOneOf(last, opening);
}

} // namespace orv
