/*
 * Turns hexadecimal colour text into an Rgba in three steps: trim both ends, read the leading
 * digits into one integer, then let the visible length choose how that integer is split. Length
 * and digits are judged apart, so "12345G" still counts as six characters but reads as 0x12345,
 * giving red 1, green 0x23 and blue 0x45.
 */
#include "app/design/Rgba.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>

namespace orv {
namespace {

icu::UnicodeString trimmedToAlphanumerics(std::string_view text) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  int32_t start = 0, end = s.length();
  // Steps by code point so that a surrogate pair is never split.
  while (start < end && !u_isalnum(s.char32At(start)))
    start = s.moveIndex32(start, 1);
  while (end > start) {
    int32_t prev = s.moveIndex32(end, -1);
    if (u_isalnum(s.char32At(prev)))
      break;
    end = prev;
  }
  // A copy: a temporary substring would alias `s`'s own buffer, which goes with it.
  s.retainBetween(start, end);
  return s;
}

// Characters as the user sees them (grapheme clusters).
int32_t characterCount(const icu::UnicodeString& s) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // Without a break iterator, code points stand in for visible characters.
  if (U_FAILURE(status))
    return s.countChar32();
  it->setText(s);
  int32_t count = 0;
  for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
    ++count;
  return count;
}

// Reads hexadecimal digits from the start (an optional 0x prefix); stops at the first other
// character; nothing readable gives 0.
uint64_t leadingHex(const icu::UnicodeString& s) {
  int32_t i = 0;
  // u_isxdigit also accepts full-width digits, which the loop below cannot read, hence the ASCII
  // test.
  if (s.length() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X') && u_isxdigit(s[2]) &&
      s[2] < 0x80)
    i = 2;
  uint64_t value = 0;
  for (; i < s.length(); ++i) {
    char16_t c = s[i];
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      break;
    value = (value << 4) | uint64_t(digit);
  }
  return value;
}

} // namespace

Rgba colorFromHex(std::string_view hex) {
  auto trimmed = trimmedToAlphanumerics(hex);
  uint64_t v = leadingHex(trimmed);
  uint64_t a, r, g, b;
  switch (characterCount(trimmed)) {
  case 8:
    a = (v >> 24) & 0xFF, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    break;
  case 6:
    // Six digits fill at most 24 bits, so red needs no mask.
    a = 255, r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
    break;
  case 3:
    // Times 17 doubles a digit: 8 becomes 136, which is 0x88.
    a = 255, r = (v >> 8) * 17, g = ((v >> 4) & 0xF) * 17, b = (v & 0xF) * 17;
    break;
  default:
    a = 1, r = 1, g = 1, b = 0;
    break;
  }
  return Rgba{double(r) / 255.0, double(g) / 255.0, double(b) / 255.0, double(a) / 255.0};
}

} // namespace orv
