/*
 * Checks, reads, writes and cuts UTF-8, with one strict decoder behind both ways of reading. On
 * malformed bytes next() fails and leaves the offset alone, while nextOrReplacement() yields the
 * replacement character and moves on, so a loop over damaged text still ends.
 */
#include "base/Utf8.h"

namespace orv {
namespace {

// Length of the well-formed sequence at `offset`, 0 when it is malformed; on success `cp` holds
// the code point. `consumed` is the maximal ill-formed subpart when malformed (at least 1).
size_t decodeAt(std::string_view s, size_t offset, char32_t& cp, size_t& consumed) {
  // The first byte is read unchecked, so `offset` must be below the size.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[offset + i]); };
  size_t left = s.size() - offset;
  unsigned char b0 = byte(0);
  consumed = 1;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t length;
  unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF are continuation bytes, so
  // none of them may lead.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0)
      lo = 0xA0; // no overlong forms
    if (b0 == 0xED)
      hi = 0x9F; // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0)
      lo = 0x90;
    if (b0 == 0xF4)
      hi = 0x8F; // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= left)
      return 0;
    unsigned char b = byte(i);
    bool ok = i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!ok)
      return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, "€".
    cp = (cp << 6) | (b & 0x3F);
    // Grows only past bytes that fit: E2 82 41 fails at 41 with 2 consumed, so "A" is read next,
    // while E0 80 fails with 1.
    consumed = i + 1;
  }
  return length;
}

} // namespace

bool Utf8::isValid(std::string_view text) {
  size_t offset = 0;
  // The size is tested first, so an empty result from next() can only mean malformed bytes here.
  while (offset < text.size())
    if (!next(text, offset))
      return false;
  return true;
}

std::optional<char32_t> Utf8::next(std::string_view text, size_t& offset) {
  if (offset >= text.size())
    return std::nullopt;
  char32_t cp = 0;
  size_t consumed = 0;
  size_t length = decodeAt(text, offset, cp, consumed);
  if (length == 0)
    return std::nullopt;
  offset += length;
  return cp;
}

// Needs `offset` below the size, which next() checks for itself but this does not.
char32_t Utf8::nextOrReplacement(std::string_view text, size_t& offset) {
  char32_t cp = 0;
  size_t consumed = 0;
  size_t length = decodeAt(text, offset, cp, consumed);
  offset += length ? length : consumed;
  return length ? cp : replacement;
}

size_t Utf8::codePointCount(std::string_view text) {
  size_t count = 0;
  forEach(text, [&](char32_t) { ++count; });
  return count;
}

void Utf8::append(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no UTF-8 form.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    cp = replacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // U+1F600 gives F0 9F 98 80.
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8::sanitized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEach(text, [&](char32_t cp) { append(out, cp); });
  return out;
}

std::string_view Utf8::truncatedToBytes(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text;
  // The text is longer than the limit, so text[end] can be read. "a€" cut to 2 bytes would end
  // inside "€", so `end` drops to 1 and "a" is left.
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the code point that was cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

// An ill-formed subpart counts as one code point and stays in the result unchanged.
std::string_view Utf8::truncatedToCodePoints(std::string_view text, size_t maxCodePoints) {
  size_t offset = 0;
  for (size_t n = 0; n < maxCodePoints && offset < text.size(); ++n)
    nextOrReplacement(text, offset);
  return text.substr(0, offset);
}

} // namespace orv
