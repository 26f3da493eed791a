#include "app/dictation/text/StylerSpan.h"

#include "base/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv::OnDeviceStyler {

namespace {

// The code point at `at` (U+FFFD for ill-formed UTF-8, as the expressions read it) and where
// the next one starts.
UChar32 codePointAt(std::string_view text, std::size_t at, std::size_t& next) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  if (s[at] < 0x80) {
    next = at + 1;
    return s[at];
  }
  auto i = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
  next = static_cast<std::size_t>(i);
  return c < 0 ? 0xFFFD : c;
}

bool isLetterOrNumber(UChar32 c) {
  if (c < 0x80)
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The matches of the word expression, read in one pass: a run of letters and numbers, joined
// to the next run by one apostrophe or colon. The expression's greedy runs never give back a
// character, so the longest such chain from the first letter or number is its match.
std::vector<TextRange> wordRanges(std::string_view text, std::size_t limit) {
  std::vector<TextRange> out;
  std::size_t at = 0, next = 0;
  while (at < text.size() && out.size() < limit) {
    if (!isLetterOrNumber(codePointAt(text, at, next))) {
      at = next;
      continue;
    }
    const std::size_t begin = at;
    std::size_t end = next;
    while (end < text.size()) {
      const UChar32 c = codePointAt(text, end, next);
      if (isLetterOrNumber(c)) {
        end = next;
        continue;
      }
      std::size_t after = 0;
      if ((c == '\'' || c == U'\u2019' || c == ':') && next < text.size() &&
          isLetterOrNumber(codePointAt(text, next, after))) {
        end = after;
        continue;
      }
      break;
    }
    out.push_back({begin, end});
    at = end;
  }
  return out;
}

} // namespace

std::vector<Span> Span::of(std::string_view text, std::size_t limit) {
  const auto ranges = wordRanges(text, limit);
  std::vector<Span> out;
  out.reserve(ranges.size());
  for (const TextRange& range : ranges) {
    std::string lower = TextFolding::lowercased(text.substr(range.begin, range.length()));
    if (lower.find("\u2019") == std::string::npos) {
      out.push_back(Span{std::move(lower), range});
      continue;
    }
    std::string word;
    word.reserve(lower.size());
    for (std::size_t at = 0; at < lower.size();) {
      if (lower.compare(at, 3, "\u2019") == 0) {
        word += '\'';
        at += 3;
      } else {
        word += lower[at++];
      }
    }
    out.push_back(Span{std::move(word), range});
  }
  return out;
}

bool joinedBySpaceOrHyphen(const std::vector<Span>& spans, std::size_t index,
                           std::string_view text) {
  if (index == 0 || index >= spans.size())
    return false;
  auto gap = text.substr(spans[index - 1].range.end,
                         spans[index].range.begin - spans[index - 1].range.end);
  return !gap.empty() && gap.find_first_not_of(" -") == std::string_view::npos;
}

} // namespace orv::OnDeviceStyler
