#include "app/dictation/DictationText.h"

#include <algorithm>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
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

icu::UnicodeString substring(const icu::UnicodeString& text, int32_t start, int32_t end) {
  start = std::max(0, std::min(start, text.length()));
  end = std::max(start, std::min(end, text.length()));
  return icu::UnicodeString(text, start, end - start);
}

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
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed = u16(text);
  if (U_SUCCESS(status))
    decomposed = nfd->normalize(decomposed, status);
  icu::UnicodeString out;
  for (int32_t i = 0; i < decomposed.length();) {
    UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK)
      out.append(c);
    i += U16_LENGTH(c);
  }
  out.foldCase();
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_SUCCESS(status))
    out = nfc->normalize(out, status);
  return u8(out);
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
    int32_t prev = s.moveIndex32(end, -1);
    if (!isWhitespaceOrNewline(s.char32At(prev)))
      break;
    end = prev;
  }
  return u8(substring(s, start, end));
}

namespace {
// Boundary offsets of the grapheme clusters of `s`, first one included.
template <class F> void forEachGraphemeEnd(const icu::UnicodeString& s, F f) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) {
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
      if (!f(s.moveIndex32(i, 1)))
        return;
    return;
  }
  it->setText(s);
  it->first();
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
    if (!f(b))
      return;
}
} // namespace

size_t graphemeCount(std::string_view text) {
  size_t n = 0;
  forEachGraphemeEnd(u16(text), [&](int32_t) {
    ++n;
    return true;
  });
  return n;
}

std::string graphemePrefix(std::string_view text, size_t count) {
  icu::UnicodeString s = u16(text);
  if (count == 0)
    return "";
  size_t n = 0;
  int32_t cut = s.length();
  forEachGraphemeEnd(s, [&](int32_t b) {
    if (++n == count) {
      cut = b;
      return false;
    }
    return true;
  });
  return u8(substring(s, 0, cut));
}

std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& pattern, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> p(
      icu::RegexPattern::compile(pattern, flags, parseError, status));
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
    if (c > 0x20 && c < 0x7f && !u_isalnum(c))
      out.append(u'\\');
    out.append(c);
    i += U16_LENGTH(c);
  }
  return out;
}

} // namespace orv::DictationText
