#include "base/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace orv {
namespace {

bool isWhiteSpaceOrNewline(UChar32 c) {
  if (c == 0x85 || (c >= 0x09 && c <= 0x0D))
    return true;
  int8_t type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), (int32_t)text.size()));
}

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

} // namespace

std::string UnicodeText::trimmed(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !isWhiteSpaceOrNewline(c))
      break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(s, begin, prev, c);
    if (c < 0 || !isWhiteSpaceOrNewline(c))
      break;
    end = prev;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string UnicodeText::lowercased(std::string_view text) {
  auto s = toUnicode(text);
  s.toLower(icu::Locale::getRoot());
  return toUtf8(s);
}

std::string UnicodeText::uppercased(std::string_view text) {
  auto s = toUnicode(text);
  s.toUpper(icu::Locale::getRoot());
  return toUtf8(s);
}

std::string UnicodeText::firstCharacter(std::string_view text) {
  if (text.empty())
    return {};
  auto s = toUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it)
    return toUtf8(s.tempSubString(0, s.moveIndex32(0, 1)));
  it->setText(s);
  int32_t end = it->following(0);
  if (end == icu::BreakIterator::DONE)
    end = s.length();
  return toUtf8(s.tempSubString(0, end));
}

} // namespace orv
