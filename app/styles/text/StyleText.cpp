/*
 * Trims, compares, splits and replaces UTF-8 text for the person style code. The trims share one
 * helper that walks whole code points from both ends and asks a predicate what to drop, while
 * splitting and replacing search for bytes. The word splitters and the trims built on that helper
 * return views into the caller's text, which must outlive them; the line and replacement functions
 * return copies. Comparison goes through normal form C, so two spellings of one accented letter
 * count as equal.
 */
#include "app/styles/text/StyleText.h"

#include "base/CharacterClass.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orv::StyleText {
namespace {

// Line feed to carriage return (0A to 0D), next line, and the line and paragraph separators.
// isBlank subtracts these from white space.
bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Gives an empty view when `drop` accepts every character: the front scan then reaches the end and
// the back scan does not run.
template <class Pred> std::string_view trimWith(std::string_view text, Pred drop) {
  // Code point by code point from each end.
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!drop(CharacterClass::decode(text, next)))
      break;
    begin = next;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t start = end - 1;
    // Steps back over continuation bytes to the lead byte, without passing `begin`. For U+2019,
    // stored as E2 80 99, it goes from 99 over 80 to E2.
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    size_t at = start;
    const char32_t c = CharacterClass::decode(text.substr(0, end), at);
    // If decoding from `start` does not end exactly at `end`, the bytes are not one whole
    // character; trimming stops there and keeps them.
    if (at != end || !drop(c))
      break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

} // namespace

// Symbols such as "+" and "$" are not in the punctuation categories, so the trims leave them in
// place.
bool isPunctuation(char32_t c) {
  return u_ispunct(static_cast<UChar32>(c));
}

bool isBlank(char32_t c) {
  return CharacterClass::isWhitespace(c) && !isLineBreak(c);
}

std::string_view trimBlanks(std::string_view text) {
  return TextTrim::blanks(text);
}

std::string_view trimWhitespace(std::string_view text) {
  return TextTrim::whitespace(text);
}

std::string_view trimWhitespaceAnd(std::string_view text, std::u32string_view extra) {
  return trimWith(text, [extra](char32_t c) {
    return CharacterClass::isWhitespace(c) || extra.find(c) != std::u32string_view::npos;
  });
}

std::string_view trimPunctuation(std::string_view text) {
  return trimWith(text, isPunctuation);
}

// One combined test strips mixed runs: "well . !" gives "well", where trimming punctuation and
// then blanks would stop at "well .".
std::string_view trimPunctuationAndBlanks(std::string_view text) {
  return trimWith(text, [](char32_t c) { return isPunctuation(c) || isBlank(c); });
}

std::string lowered(std::string_view text) {
  return TextFolding::lowercased(text);
}

// ASCII text is already in normal form C and skips the conversion. If ICU reports a failure, the
// text comes back unchanged, so `same` then compares the raw bytes. The normalizer instance
// belongs to ICU and must not be deleted.
std::string canonical(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii)
    return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status))
    return std::string(text);
  const auto source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  icu::UnicodeString normal = nfc->normalize(source, status);
  if (U_FAILURE(status))
    return std::string(text);
  std::string out;
  normal.toUTF8String(out);
  return out;
}

// Equal bytes settle it without normalizing. Otherwise "é" as one code point (C3 A9) equals "e"
// with a combining accent (65 CC 81).
bool same(std::string_view a, std::string_view b) {
  return a == b || canonical(a) == canonical(b);
}

// Splits at the space character alone, so a tab or line feed stays inside its word.
std::vector<std::string_view> spaceWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos)
      end = text.size();
    if (end > start)
      words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::vector<std::string_view> whitespaceWords(std::string_view text) {
  std::vector<std::string_view> words;
  // `wordStart` is npos while the scan is between words. `at` keeps the position before decoding,
  // since a word ends where the white space character begins, not after it.
  size_t offset = 0, wordStart = std::string_view::npos;
  while (offset < text.size()) {
    const size_t at = offset;
    const char32_t c = CharacterClass::decode(text, offset);
    if (CharacterClass::isWhitespace(c)) {
      if (wordStart != std::string_view::npos)
        words.push_back(text.substr(wordStart, at - wordStart));
      wordStart = std::string_view::npos;
    } else if (wordStart == std::string_view::npos) {
      wordStart = at;
    }
  }
  if (wordStart != std::string_view::npos)
    words.push_back(text.substr(wordStart));
  return words;
}

// Gives one piece more than there are line feeds: an empty text gives one empty line, and "a\n"
// gives "a" and "". Keeping the empty pieces lets joinLines restore the same text.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i)
      out += '\n';
    out += lines[i];
  }
  return out;
}

bool listContains(const std::vector<std::string>& list, std::string_view word) {
  for (const auto& entry : list)
    if (entry == word)
      return true;
  return false;
}

// An empty `from` leaves the text unchanged. Replaced text is not searched again, so the result
// can still contain `from`.
std::string replacing(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); !from.empty() && at != std::string_view::npos;
       at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

size_t occurrences(std::string_view text, std::string_view needle) {
  // An empty needle would match without moving the search on, and the loop would never end.
  if (needle.empty())
    return 0;
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

} // namespace orv::StyleText
