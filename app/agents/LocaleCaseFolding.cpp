/*
 * Folds text for case-insensitive matching and searches text for a needle that is already folded.
 * Both functions take a shortcut for ASCII and leave other text, and all text under a Turkish or
 * Azerbaijani default locale, to ICU. The two paths must agree on ASCII letters, because a needle
 * folded by one may be compared with text handled by the other.
 */
#include "app/agents/LocaleCaseFolding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orv {
namespace {

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) { // eight bytes at a time: any high bit is not ASCII
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ULL)
      return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80)
      return false;
  return true;
}

bool turkicLocale() {
  const char* language = icu::Locale::getDefault().getLanguage();
  return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

} // namespace

std::string LocaleCaseFolding::folded(std::string_view text) {
  // Read once, at the first call, so a later change of ICU's default locale has no effect here.
  // Turkic rules fold "I" to a dotless i, which is not ASCII, so the shortcut is skipped for them.
  static const bool turkic = turkicLocale();
  if (!turkic && isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      c = asciiLower(c);
    return out;
  }
  // The length is passed to ICU as a signed 32-bit number, so bytes past 2147483647 are dropped
  // before the cast.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    text = text.substr(0, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  auto s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  std::string out;
  s.toUTF8String(out);
  return out;
}

bool LocaleCaseFolding::contains(std::string_view text, std::string_view foldedNeedle) {
  static const bool turkic = turkicLocale();
  if (foldedNeedle.empty())
    return true;
  // Only ASCII text folds to ASCII letter by letter; anything else (a Kelvin sign folds to
  // "k") goes through the full folding.
  if (turkic || !isAscii(text))
    return folded(text).find(foldedNeedle) != std::string::npos;
  // Horspool's search over ASCII letters of either case.
  const size_t m = foldedNeedle.size();
  if (m > text.size())
    return false;
  // How far the window may move, by the text byte under its last position. For "abc" m is 3: "a"
  // or "A" gives 2, "b" or "B" gives 1, other bytes give 3. The needle's last letter is left out
  // of the loop, since its shift would be 0 and the search would not advance.
  std::array<size_t, 256> shift;
  shift.fill(m);
  for (size_t i = 0; i + 1 < m; ++i) {
    auto c = static_cast<unsigned char>(foldedNeedle[i]);
    shift[c] = m - 1 - i;
    if (c >= 'a' && c <= 'z')
      shift[c - 'a' + 'A'] = m - 1 - i;
  }
  for (size_t at = 0; at + m <= text.size();) {
    size_t i = m;
    while (i > 0 && asciiLower(text[at + i - 1]) == foldedNeedle[i - 1])
      --i;
    if (i == 0)
      return true;
    at += shift[static_cast<unsigned char>(text[at + m - 1])];
  }
  return false;
}

} // namespace orv
