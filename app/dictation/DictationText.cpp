/*
 * Converts UTF-8 text to ICU's UTF-16 strings, works on it there and converts back. Positions in
 * an icu::UnicodeString count UTF-16 units, while graphemeCount and graphemePrefix count
 * user-perceived characters, so the two must not be mixed. To search for literal text, pass it
 * through escapedForPattern first and then compile the result.
 */
#include "app/dictation/DictationText.h"

#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace orv::DictationText {

icu::UnicodeString u16(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
}

std::string u8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Out-of-range positions are clamped, not refused: on a text of 5 units, (3, 99) gives units 3 and
// 4, and (4, 2) gives an empty string.
icu::UnicodeString substring(const icu::UnicodeString& text, int32_t start, int32_t end) {
  start = std::max(0, std::min(start, text.length()));
  end = std::max(start, std::min(end, text.length()));
  return icu::UnicodeString(text, start, end - start);
}

// The root locale keeps the result independent of the user's language; Turkish rules would turn
// "I" into a dotless i.
std::string lowercased(std::string_view text) {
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
  // moveIndex32 steps back over a whole code point, so a surrogate pair at the end is not split.
  while (end > start) {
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

std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& pattern, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> p(
      icu::RegexPattern::compile(pattern, flags, parseError, status));
  // A pattern with a syntax error gives null, which callers must check for.
  if (U_FAILURE(status))
    return nullptr;
  return p;
}

icu::UnicodeString escapedForPattern(const icu::UnicodeString& literal) {
  // A backslash before any ASCII punctuation makes it literal; letters and digits stay bare
  // because "\d", "\w" and the like have meanings.
  icu::UnicodeString out;
  for (int32_t i = 0; i < literal.length();) {
    UChar32 c = literal.char32At(i);
    // "C++" becomes "C\+\+"; spaces and non-ASCII characters pass unchanged.
    if (c > 0x20 && c < 0x7f && !u_isalnum(c))
      out.append(u'\\');
    out.append(c);
    i += U16_LENGTH(c);
  }
  return out;
}

} // namespace orv::DictationText
