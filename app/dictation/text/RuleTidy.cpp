#include "app/dictation/text/RuleTidy.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"
#include "base/TextReplacement.h"
#include "base/TextTrim.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {
namespace {

bool isFillerWord(std::string_view word) {
  static const std::unordered_set<std::string_view> fillers = {
      "um", "umm", "uh", "uhh", "er", "erm", "ah", "ahh", "oh", "hmm", "mm", "mmm"};
  return fillers.count(word) > 0;
}

// A run of letters and apostrophes, as the repeated-run pattern reads words.
struct LetterRun {
  std::size_t begin = 0, end = 0;
  std::u16string folded;     // full case folding, as the pattern's back reference compares
  bool blanksToNext = false; // only blanks, tabs and commas up to the next run
};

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

std::vector<LetterRun> letterRuns(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::vector<LetterRun> runs;
  bool blanksOnly = false; // since the end of the last run
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0)
      c = 0xFFFD;
    if (!isRunCharacter(c)) {
      blanksOnly = blanksOnly && (c == ' ' || c == '\t' || c == ',');
      continue;
    }
    if (runs.empty() || runs.back().end != std::size_t(start)) {
      if (!runs.empty())
        runs.back().blanksToNext = blanksOnly;
      runs.push_back({std::size_t(start), std::size_t(start), {}, false});
    }
    runs.back().end = std::size_t(i);
    blanksOnly = true;
  }
  for (auto& run : runs) {
    auto raw = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data() + run.begin, int32_t(run.end - run.begin)));
    raw.foldCase(U_FOLD_CASE_DEFAULT);
    run.folded.assign(raw.getBuffer(), std::size_t(raw.length()));
  }
  return runs;
}

// Where a repeated run can start: a letter run that, one to three runs on and across nothing
// but blanks and commas, is followed by a run that folds to the same text. The pattern's first
// word and its copy are whole runs, so it matches nowhere else; only these places are tried.
std::vector<std::size_t> repeatStarts(std::string_view text) {
  const auto runs = letterRuns(text);
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < runs.size(); ++k)
    for (std::size_t n = 1; n <= 3 && k + n < runs.size() && runs[k + n - 1].blanksToNext; ++n)
      if (runs[k].folded == runs[k + n].folded) {
        starts.push_back(runs[k].begin);
        break;
      }
  return starts;
}

// One round of collapsing repeated runs; false when nothing changed.
bool collapseRepeats(std::string& text) {
  std::vector<TextReplacement> replacements;
  for (const auto& m : StylerPatterns::repeatedRun().findAllStartingAt(text, repeatStarts(text))) {
    auto run = m.group(text, 1);
    auto lower = TextFolding::lowercased(run);
    if (lower == "had" || lower == "that")
      continue; // "had had" and "that that" are said on purpose
    bool hasNumber = false;
    for (const auto& token : wordTokens(run))
      hasNumber = hasNumber || numberWordValue(token).has_value();
    if (hasNumber)
      continue; // "two two hundred" is two numbers
    replacements.push_back({m.range, std::string(run)});
  }
  if (replacements.empty())
    return false;
  text = TextReplacement::applyAll(text, std::move(replacements));
  return true;
}

// True when said[s ..< s+n] holds no number word and equals the n words after or before it.
bool isRepeatAt(const std::vector<std::string>& said, std::size_t s, std::size_t n) {
  if (s + n > said.size())
    return false;
  for (std::size_t i = s; i < s + n; ++i)
    if (numberWordValue(said[i]))
      return false;
  auto same = [&](std::size_t other) {
    for (std::size_t i = 0; i < n; ++i)
      if (said[s + i] != said[other + i])
        return false;
    return true;
  };
  return (s + 2 * n <= said.size() && same(s + n)) || (s >= n && same(s - n));
}

} // namespace

std::string tidyDisfluencies(std::string_view text) {
  std::string out = StylerPatterns::filler().replaceAll(text, "");
  while (collapseRepeats(out)) {
  }
  for (auto at = out.find("  "); at != std::string::npos; at = out.find("  ", at))
    out.erase(at, 1);
  out = StylerPatterns::connectorComma().replaceAll(out, "$1 ");
  return std::string(TextTrim::whitespace(out));
}

std::optional<std::string> ruleTidy(std::string_view take) {
  std::string tidied = capitaliseSentenceStarts(tidyDisfluencies(take));
  if (tidied == TextTrim::whitespace(take))
    return std::nullopt;
  const auto said = wordTokens(take);
  const auto kept = wordTokens(tidied);
  if (kept.empty())
    return std::nullopt;

  // Every word that is gone must be a filler or one copy of a repeat next to its twin.
  std::size_t s = 0, k = 0;
  while (s < said.size()) {
    if (k < kept.size() && said[s] == kept[k]) {
      ++s;
      ++k;
    } else if (isFillerWord(said[s])) {
      ++s;
    } else {
      std::size_t n = 1;
      while (n <= 3 && !isRepeatAt(said, s, n))
        ++n;
      if (n > 3)
        return std::nullopt;
      s += n;
    }
  }
  if (k != kept.size())
    return std::nullopt;
  if (protectedTerms(take) != protectedTerms(tidied) || numberValues(take) != numberValues(tidied))
    return std::nullopt;
  return tidied;
}

} // namespace orv::OnDeviceStyler
