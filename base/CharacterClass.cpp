/*
 * Answers questions about text from ICU's Unicode data at two levels: single code points, and
 * whole characters given as UTF-8. The whole-character tests settle one-byte ASCII by comparing
 * ranges and otherwise decode the first code point and look up its property. The case tests treat
 * characters of several code points differently, comparing the text with its upper-case and
 * lower-case forms from TextFolding. An empty character passes none of the whole-character tests.
 */
#include "base/CharacterClass.h"

#include "base/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv {

char32_t CharacterClass::decode(std::string_view text, std::size_t& offset) {
  // The offset stays put here, so a loop must test it against the size: U+FFFD alone does not mean
  // the end.
  if (offset >= text.size())
    return 0xFFFD;
  auto i = static_cast<int32_t>(offset);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  offset = static_cast<std::size_t>(i);
  // U8_NEXT gives a negative value for ill-formed bytes but still moves past them, so a caller's
  // loop advances.
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

char32_t CharacterClass::first(std::string_view text) {
  std::size_t at = 0;
  return decode(text, at);
}

bool CharacterClass::isAlphanumeric(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool CharacterClass::isLetterOrNumber(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool CharacterClass::isDecimalDigit(char32_t c) {
  return u_isdigit(static_cast<UChar32>(c));
}

bool CharacterClass::isNumber(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}

bool CharacterClass::isWhitespace(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

namespace {
bool isAsciiUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isAsciiLower(char c) {
  return c >= 'a' && c <= 'z';
}
// One ASCII character, whose properties need no look-up.
bool isOneAscii(std::string_view character) {
  return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
}
} // namespace

bool CharacterClass::isLetter(std::string_view character) {
  if (isOneAscii(character))
    return isAsciiUpper(character[0]) || isAsciiLower(character[0]);
  return !character.empty() &&
         u_hasBinaryProperty(static_cast<UChar32>(first(character)), UCHAR_ALPHABETIC);
}

bool CharacterClass::isWhitespaceCharacter(std::string_view character) {
  // The range 0x09 to 0x0D holds tab, line feed, vertical tab, form feed and carriage return.
  if (isOneAscii(character))
    return character[0] == ' ' || (character[0] >= '\t' && character[0] <= '\r');
  return !character.empty() && isWhitespace(first(character));
}

namespace {
bool singleCodePoint(std::string_view character) {
  std::size_t at = 0;
  CharacterClass::decode(character, at);
  // "é" stored as C3 A9 ends after one decode; "e" with a combining accent stops at byte 1 of 3.
  return at >= character.size();
}
} // namespace

bool CharacterClass::isUppercase(std::string_view character) {
  if (isOneAscii(character))
    return isAsciiUpper(character[0]);
  if (character.empty())
    return false;
  if (singleCodePoint(character))
    return u_hasBinaryProperty(static_cast<UChar32>(first(character)), UCHAR_UPPERCASE);
  // The second comparison rejects characters without case: a digit with a combining mark equals
  // its upper-case form, but its lower-case form as well.
  return TextFolding::uppercased(character) == character &&
         TextFolding::lowercased(character) != character;
}

bool CharacterClass::isLowercase(std::string_view character) {
  if (isOneAscii(character))
    return isAsciiLower(character[0]);
  if (character.empty())
    return false;
  if (singleCodePoint(character))
    return u_hasBinaryProperty(static_cast<UChar32>(first(character)), UCHAR_LOWERCASE);
  return TextFolding::lowercased(character) == character &&
         TextFolding::uppercased(character) != character;
}

} // namespace orv
