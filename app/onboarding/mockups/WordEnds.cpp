/*
 * Finds the byte offset at which each word ends and cuts the text there, so that no prefix splits
 * a character.
 */
#include "app/onboarding/mockups/WordEnds.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"

namespace orv {

WordEnds wordEndIndices(std::string text) {
  WordEnds out;
  bool inWord = false;
  std::size_t at = 0;
  for (std::string_view character : Graphemes::split(text)) {
    const bool space = CharacterClass::isWhitespaceCharacter(character);
    // Only the first white space after a word records an end: "a", two spaces and "b" give 1 and
    // 4.
    if (space && inWord)
      out.ends.push_back(at);
    inWord = !space;
    at += character.size();
  }
  if (inWord)
    out.ends.push_back(text.size());
  out.text = std::move(text);
  return out;
}

std::string_view revealedPrefix(std::int64_t n, const WordEnds& words) {
  if (n < 1)
    return {};
  const std::string_view text = words.text;
  // The last word takes the whole text, trailing white space included.
  if (n < static_cast<std::int64_t>(words.ends.size()))
    return text.substr(0, words.ends[static_cast<std::size_t>(n - 1)]);
  return text;
}

} // namespace orv
