/*
 * Upper-cases sentence starts in one pass from left to right, carrying a single flag that says
 * whether the next letter opens a sentence. The public function uses the byte loop when every
 * character is one byte and the grapheme loop otherwise. Both loops follow the same rules, so a
 * change to one has to be made in the other too.
 */
#include "app/dictation/text/SentenceCapitals.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

namespace orv::OnDeviceStyler {
namespace {

bool isOpeningMark(std::string_view c) {
  return c == "-" || c == ">" || c == "\"" || c == "'" || c == "(" || c == "\u201C";
}

} // namespace

namespace {

bool isAsciiWhitespace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The same pass over such a text, byte by byte.
std::string capitaliseSimple(std::string_view text) {
  std::string out(text);
  bool atStart = true;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '.' || c == '?' || c == '!') {
      // The mark counts only if whitespace follows, so "3.5" starts nothing; in "?!" the second
      // mark decides.
      atStart = i + 1 < out.size() && isAsciiWhitespace(out[i + 1]);
    } else if (c == '\n') {
      atStart = true;
    } else if (atStart) {
      if (c >= 'a' && c <= 'z') {
        atStart = false;
        out[i] = static_cast<char>(c - 'a' + 'A');
      } else if (c >= 'A' && c <= 'Z') {
        atStart = false;
      } else if (!isAsciiWhitespace(c) && !isOpeningMark(std::string_view(&out[i], 1))) {
        // Any other character, such as a digit, uses up the start: "3 apples" keeps its small "a".
        atStart = false;
      }
    }
  }
  return out;
}

} // namespace

std::string capitaliseSentenceStarts(std::string_view text) {
  if (Graphemes::oneCharacterPerByte(text))
    return capitaliseSimple(text);
  const auto chars = Graphemes::split(text);
  std::string out;
  out.reserve(text.size());
  bool atStart = true;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string_view c = chars[i];
    if (c == "." || c == "?" || c == "!") {
      atStart = i + 1 < chars.size() && CharacterClass::isWhitespaceCharacter(chars[i + 1]);
    } else if (c == "\n") {
      atStart = true;
    } else if (atStart) {
      if (CharacterClass::isLetter(c)) {
        atStart = false;
        if (CharacterClass::isLowercase(c)) {
          // The result may differ in byte length, which is why this loop builds a new string
          // instead of writing in place.
          out += TextFolding::uppercased(c);
          continue;
        }
      } else if (!CharacterClass::isWhitespaceCharacter(c) && !isOpeningMark(c)) {
        atStart = false;
      }
    }
    out.append(c);
  }
  return out;
}

} // namespace orv::OnDeviceStyler
