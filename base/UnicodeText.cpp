/*
 * Converts between UTF-8 and ICU's UTF-16 strings and builds case mapping and trimming on that
 * pair of conversions. Diacritic folding and grapheme work are handed to TextFolding and
 * Graphemes.
 */
#include "base/UnicodeText.h"

#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace orv::UnicodeText {

icu::UnicodeString u16(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
}

std::string u8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString substring(const icu::UnicodeString& text, int32_t start, int32_t end) {
  // `start` is clamped first because `end` is held to at least `start`: in a text of 5 units, (3,
  // 1) becomes the empty range at 3, and the default end becomes 5.
  start = std::max(0, std::min(start, text.length()));
  end = std::max(start, std::min(end, text.length()));
  return icu::UnicodeString(text, start, end - start);
}

std::string lowercased(std::string_view text) {
  // toLower changes the temporary in place and returns a reference to it, which stays valid until
  // u8 has copied the text out.
  return u8(u16(text).toLower(icu::Locale::getRoot()));
}
std::string uppercased(std::string_view text) {
  return u8(u16(text).toUpper(icu::Locale::getRoot()));
}
std::string foldCase(std::string_view text) {
  return u8(u16(text).foldCase());
}

std::string foldCaseAndDiacritics(std::string_view text) {
  return TextFolding::folded(text,
                             TextFolding::caseInsensitive | TextFolding::diacriticInsensitive);
}

bool isWhitespaceOrNewline(UChar32 c) {
  return u_isUWhiteSpace(c) != 0;
}

std::string trimmedWhitespaceAndNewlines(std::string_view text) {
  icu::UnicodeString s = u16(text);
  int32_t start = 0, end = s.length();
  while (start < end && isWhitespaceOrNewline(s.char32At(start)))
    start += U16_LENGTH(s.char32At(start));
  while (end > start) {
    // Steps back a whole code point, so a surrogate pair at the end is tested as one character.
    int32_t prev = s.moveIndex32(end, -1);
    if (!isWhitespaceOrNewline(s.char32At(prev)))
      break;
    end = prev;
  }
  return u8(substring(s, start, end));
}

size_t graphemeCount(std::string_view text) {
  return Graphemes::count(text);
}

std::string graphemePrefix(std::string_view text, size_t count) {
  return std::string(Graphemes::prefix(text, count));
}

} // namespace orv::UnicodeText
