#include "app/dictation/text/DisfluencyMatches.h"

#include "app/dictation/text/StylerPatterns.h"
#include "base/IcuRegex.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <optional>
#include <string>

namespace orv::OnDeviceStyler {
namespace {

using Decision = IcuRegex::StartDecision;

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool isAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

char lowerAscii(unsigned char c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// An ASCII character of the expressions' word class [\p{L}'’].
bool isAsciiRunCharacter(unsigned char c) {
  return isAsciiLetter(c) || c == '\'';
}

bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == ',';
}

std::size_t afterBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(byteAt(text, at)))
    ++at;
  return at;
}

Decision matched(TextRange whole) {
  Decision d;
  d.kind = Decision::match;
  d.found.range = whole;
  d.found.groups.push_back(whole);
  return d;
}

Decision matched(TextRange whole, TextRange group) {
  Decision d = matched(whole);
  d.found.groups.push_back(group);
  return d;
}

Decision noMatch() {
  return Decision{Decision::none, {}};
}

Decision unknown() {
  return Decision{Decision::unknown, {}};
}

// Repeated runs.

// The pattern's word class as its case-insensitive matching closes it.
bool isRunCharacter(UChar32 c) {
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto* built = new icu::UnicodeSet(icu::UnicodeString::fromUTF8("[\\p{L}'’]"), status);
    built->closeOver(USET_CASE_INSENSITIVE);
    built->freeze();
    return built;
  }();
  return set->contains(c);
}

// A run of letters and apostrophes, as the repeated-run pattern reads words.
struct LetterRun {
  std::size_t begin = 0, end = 0;
  bool ascii = true;         // only ASCII characters
  bool blanksToNext = false; // only blanks, tabs and commas up to the next run
};

std::vector<LetterRun> letterRuns(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::vector<LetterRun> runs;
  bool blanksOnly = false; // since the end of the last run
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = s[i];
    bool inRun;
    if (c < 0x80) {
      inRun = isAsciiRunCharacter(static_cast<unsigned char>(c));
      ++i;
    } else {
      U8_NEXT(s, i, length, c);
      inRun = c >= 0 && isRunCharacter(c);
    }
    if (!inRun) {
      blanksOnly = blanksOnly && isBlank(static_cast<unsigned char>(c < 0x80 && c >= 0 ? c : 0));
      continue;
    }
    if (runs.empty() || runs.back().end != std::size_t(start)) {
      if (!runs.empty())
        runs.back().blanksToNext = blanksOnly;
      runs.push_back({std::size_t(start), std::size_t(start), true, false});
    }
    runs.back().end = std::size_t(i);
    runs.back().ascii = runs.back().ascii && s[start] < 0x80;
    blanksOnly = true;
  }
  return runs;
}

// Full case folding, as the pattern's back reference compares (ASCII folds to lower case).
std::string foldedRun(std::string_view text, const LetterRun& run) {
  const auto raw = text.substr(run.begin, run.end - run.begin);
  if (run.ascii) {
    std::string out(raw);
    for (char& c : out)
      c = lowerAscii(static_cast<unsigned char>(c));
    return out;
  }
  auto folded =
      icu::UnicodeString::fromUTF8(icu::StringPiece(raw.data(), static_cast<int32_t>(raw.size())));
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

bool sameFolded(std::string_view text, const LetterRun& a, const LetterRun& b,
                std::vector<std::optional<std::string>>& folds, std::size_t ia, std::size_t ib) {
  if (a.ascii && b.ascii) {
    if (a.end - a.begin != b.end - b.begin)
      return false;
    for (std::size_t i = 0; i < a.end - a.begin; ++i)
      if (lowerAscii(byteAt(text, a.begin + i)) != lowerAscii(byteAt(text, b.begin + i)))
        return false;
    return true;
  }
  if (!folds[ia])
    folds[ia] = foldedRun(text, a);
  if (!folds[ib])
    folds[ib] = foldedRun(text, b);
  return *folds[ia] == *folds[ib];
}

// Where a repeated run can start: a letter run that, one to three runs on and across nothing
// but blanks and commas, is followed by a run that folds to the same text. The pattern's first
// word and its copy are whole runs, so it matches nowhere else; only these places are tried.
std::vector<std::size_t> repeatStarts(std::string_view text, const std::vector<LetterRun>& runs) {
  std::vector<std::optional<std::string>> folds(runs.size());
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < runs.size(); ++k)
    for (std::size_t n = 1; n <= 3 && k + n < runs.size() && runs[k + n - 1].blanksToNext; ++n)
      if (sameFolded(text, runs[k], runs[k + n], folds, k, k + n)) {
        starts.push_back(runs[k].begin);
        break;
      }
  return starts;
}

// The repeated-run pattern tried at `start` with `words` words in its first copy, read from ASCII
// text: none when it fails with that many, unknown when a character it looks at is not ASCII.
Decision repeatOfWords(std::string_view text, std::size_t start, int words) {
  const std::size_t n = text.size();
  std::size_t at = start;
  for (int i = 0; i < words; ++i) {
    std::size_t end = at;
    while (end < n && isAsciiRunCharacter(byteAt(text, end)))
      ++end;
    if (end < n && byteAt(text, end) >= 0x80)
      return unknown();
    if (end == at)
      return noMatch();
    at = end;
    const std::size_t next = afterBlanks(text, at);
    if (next < n && byteAt(text, next) >= 0x80)
      return unknown();
    if (next == at)
      return noMatch();
    if (i + 1 < words)
      at = next;
  }
  const TextRange first{start, at};
  const std::size_t copy = afterBlanks(text, at);
  for (std::size_t i = 0; i < first.length(); ++i) {
    if (copy + i >= n)
      return noMatch();
    const unsigned char c = byteAt(text, copy + i);
    if (c >= 0x80)
      return unknown();
    if (lowerAscii(c) != lowerAscii(byteAt(text, start + i)))
      return noMatch();
  }
  const std::size_t end = copy + first.length();
  if (end < n) {
    if (byteAt(text, end) >= 0x80)
      return unknown();
    if (isAsciiRunCharacter(byteAt(text, end)))
      return noMatch();
  }
  return matched({start, end}, first);
}

Decision decideRepeat(std::string_view text, std::size_t start) {
  if (start > 0) {
    const unsigned char before = byteAt(text, start - 1);
    if (before >= 0x80)
      return unknown();
    if (isAsciiRunCharacter(before))
      return noMatch();
  }
  // The pattern's greedy {0,2} tries three words first, then two, then one; between words and
  // before the copy its greedy runs of blanks never give back a character that could match.
  for (int words = 3; words >= 1; --words)
    if (Decision d = repeatOfWords(text, start, words); d.kind != Decision::none)
      return d;
  return noMatch();
}

// Fillers.

bool startsFiller(unsigned char c) {
  c = static_cast<unsigned char>(lowerAscii(c));
  return c == 'u' || c == 'e' || c == 'a' || c == 'h' || c == 'm';
}

// True when the lower-cased letters are one of u+m+, u+h+, e+r+m+, e+r+, a+h+, h+m+, m+m+.
bool isFillerShape(std::string_view text, std::size_t begin, std::size_t end) {
  auto runOf = [&](std::size_t at, char letter) {
    while (at < end && lowerAscii(byteAt(text, at)) == letter)
      ++at;
    return at;
  };
  const char first = lowerAscii(byteAt(text, begin));
  const std::size_t afterFirst = runOf(begin, first);
  if (afterFirst == end)
    return false;
  const char second = lowerAscii(byteAt(text, afterFirst));
  const std::size_t afterSecond = runOf(afterFirst, second);
  switch (first) {
  case 'u':
    return (second == 'm' || second == 'h') && afterSecond == end;
  case 'e':
    return second == 'r' && (afterSecond == end || (lowerAscii(byteAt(text, afterSecond)) == 'm' &&
                                                    runOf(afterSecond, 'm') == end));
  case 'a':
    return second == 'h' && afterSecond == end;
  case 'h':
    return second == 'm' && afterSecond == end;
  default: // 'm': two or more
    return false;
  }
}

bool isMmm(std::string_view text, std::size_t begin, std::size_t end) {
  if (end - begin < 2)
    return false;
  for (std::size_t at = begin; at < end; ++at)
    if (lowerAscii(byteAt(text, at)) != 'm')
      return false;
  return true;
}

bool isAsciiWordClass(unsigned char c) { // [\p{L}\p{N}'’] in ASCII
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '\'';
}

Decision decideFiller(std::string_view text, std::size_t start) {
  const std::size_t n = text.size();
  if (start > 0) {
    const unsigned char before = byteAt(text, start - 1);
    if (before >= 0x80)
      return unknown();
    if (isAsciiWordClass(before))
      return noMatch();
  }
  // The alternatives take letters only and must end where the word does.
  std::size_t end = start;
  while (end < n && isAsciiLetter(byteAt(text, end)))
    ++end;
  if (end < n) {
    const unsigned char after = byteAt(text, end);
    if (after >= 0x80)
      return unknown();
    if (isAsciiWordClass(after))
      return noMatch();
  }
  if (!isFillerShape(text, start, end) && !isMmm(text, start, end))
    return noMatch();
  if (end < n && (text[end] == ',' || text[end] == '.'))
    ++end;
  while (end < n && (text[end] == ' ' || text[end] == '\t'))
    ++end;
  return matched({start, end});
}

// Connector commas.

bool isAsciiSpace(unsigned char c) { // \s in ASCII
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isAsciiWordCharacter(unsigned char c) { // \w in ASCII
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

Decision decideConnector(std::string_view text, std::size_t start) {
  const std::size_t n = text.size();
  if (start > 0) {
    const unsigned char before = byteAt(text, start - 1);
    if (before >= 0x80)
      return unknown();
    if (isAsciiWordCharacter(before))
      return noMatch();
  }
  std::string_view word;
  switch (lowerAscii(byteAt(text, start))) {
  case 'a':
    word = "and";
    break;
  case 'o':
    word = "or";
    break;
  default:
    word = "but";
    break;
  }
  std::size_t at = start;
  for (char letter : word) {
    if (at >= n)
      return noMatch();
    const unsigned char c = byteAt(text, at);
    if (c >= 0x80)
      return unknown();
    if (lowerAscii(c) != letter)
      return noMatch();
    ++at;
  }
  const TextRange connector{start, at};
  while (at < n && isAsciiSpace(byteAt(text, at)))
    ++at;
  if (at >= n)
    return noMatch();
  if (byteAt(text, at) >= 0x80)
    return unknown();
  if (text[at] != ',')
    return noMatch();
  const std::size_t afterComma = ++at;
  while (at < n && isAsciiSpace(byteAt(text, at)))
    ++at;
  if (at < n && byteAt(text, at) >= 0x80)
    return unknown();
  if (at == afterComma)
    return noMatch();
  return matched({start, at}, connector);
}

} // namespace

std::vector<RegexMatch> fillerMatches(std::string_view text) {
  // Each alternative starts with u, e, a, h or m, and no other character folds to one of them.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); ++at)
    if (startsFiller(byteAt(text, at)) && (at == 0 || !isAsciiWordClass(byteAt(text, at - 1))))
      starts.push_back(at);
  return StylerPatterns::filler().findAllStartingAt(
      text, starts, [text](std::size_t start) { return decideFiller(text, start); });
}

std::vector<RegexMatch> repeatedRunMatches(std::string_view text) {
  const auto runs = letterRuns(text);
  return StylerPatterns::repeatedRun().findAllStartingAt(
      text, repeatStarts(text, runs),
      [text](std::size_t start) { return decideRepeat(text, start); });
}

std::vector<RegexMatch> connectorCommaMatches(std::string_view text) {
  // Every match holds a comma; each connector starts with a, o or b, which nothing else folds to.
  if (text.find(',') == std::string_view::npos)
    return {};
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = lowerAscii(byteAt(text, at));
    if ((c == 'a' || c == 'o' || c == 'b') &&
        (at == 0 || !isAsciiWordCharacter(byteAt(text, at - 1))))
      starts.push_back(at);
  }
  return StylerPatterns::connectorComma().findAllStartingAt(
      text, starts, [text](std::size_t start) { return decideConnector(text, start); });
}

} // namespace orv::OnDeviceStyler
