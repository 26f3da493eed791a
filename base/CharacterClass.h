#pragma once

#include <string_view>

namespace orv {

// Unicode properties of code points and of user-perceived characters (a character given as its
// UTF-8 text, as Graphemes hands it out).
class CharacterClass {
public:
  // The code point at `offset` (U+FFFD for ill-formed UTF-8) and where the next one starts.
  static char32_t decode(std::string_view text, std::size_t& offset);
  static char32_t first(std::string_view text);

  // Letters, marks and numbers (general categories L*, M*, N*).
  static bool isAlphanumeric(char32_t c);
  static bool isLetterOrNumber(char32_t c); // L* and N*
  static bool isDecimalDigit(char32_t c);   // Nd
  static bool isNumber(char32_t c);         // N*
  static bool isWhitespace(char32_t c);     // White_Space

  // Of a whole character: a letter when its first code point is alphabetic.
  static bool isLetter(std::string_view character);
  static bool isWhitespaceCharacter(std::string_view character);
  // One code point: its Uppercase / Lowercase property. Several: the character equals its own
  // upper-case (lower-case) form and differs from the other.
  static bool isUppercase(std::string_view character);
  static bool isLowercase(std::string_view character);
};

} // namespace orv
