/*
 * Answers pure ASCII with a byte loop and sends everything else through ICU's UTF-16 strings and
 * back. Folding can also strip diacritics by decomposing, dropping marks and recomposing.
 * Capitalising takes its first character from the grapheme helper and upper-cases it here. No
 * state is kept between calls.
 */
#include "base/TextFolding.h"

#include "base/Graphemes.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <limits>

namespace orv {
namespace {

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

icu::UnicodeString fromUtf8(std::string_view text) {
  // ICU takes int32_t lengths, so longer input is cut to 2,147,483,647 bytes before the cast could
  // overflow.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    text = text.substr(0, static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

} // namespace

std::string TextFolding::lowercased(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  auto s = fromUtf8(text);
  s.toLower(icu::Locale::getRoot());
  return toUtf8(s);
}

std::string TextFolding::uppercased(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return out;
  }
  auto s = fromUtf8(text);
  s.toUpper(icu::Locale::getRoot());
  return toUtf8(s);
}

std::string TextFolding::folded(std::string_view text, unsigned options) {
  // ASCII holds no diacritics, so only the case option matters, and for ASCII lower-casing equals
  // case folding.
  if (isAscii(text))
    return (options & caseInsensitive) ? lowercased(text) : std::string(text);
  auto s = fromUtf8(text);
  if (options & caseInsensitive)
    s.foldCase();
  if (options & diacriticInsensitive) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfd = icu::Normalizer2::getNFDInstance(status);
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    // When a normaliser fails, `s` stays as it was, case-folded at most.
    if (U_SUCCESS(status)) {
      auto decomposed = nfd->normalize(s, status);
      icu::UnicodeString kept;
      for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        // "é" decomposes to "e" plus U+0301 and keeps "e"; "ø" has no decomposition and stays.
        if (u_charType(c) != U_NON_SPACING_MARK)
          kept.append(c);
        i += U16_LENGTH(c);
      }
      auto composed = nfc->normalize(kept, status);
      if (U_SUCCESS(status))
        s = composed;
    }
  }
  return toUtf8(s);
}

std::string TextFolding::capitalisedFirst(std::string_view text) {
  auto first = Graphemes::prefix(text, 1);
  // The rest starts after the original first character's bytes, whatever length its upper-cased
  // form has.
  return uppercased(first) + std::string(text.substr(first.size()));
}

} // namespace orv
