#include "app/dictation/text/RuleTidy.h"

#include "app/dictation/text/DisfluencyMatches.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {
namespace {

bool isFillerWord(std::string_view word) {
  static const std::unordered_set<std::string_view> fillers = {
      "um", "umm", "uh", "uhh", "er", "erm", "ah", "ahh", "oh", "hmm", "mm", "mmm"};
  return fillers.count(word) > 0;
}

// The text with each match replaced by `replace`'s text for it (matches in text order, apart).
template <class Replace>
std::string replaced(std::string_view text, const std::vector<RegexMatch>& matches,
                     const Replace& replace) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (const auto& m : matches) {
    out.append(text.substr(at, m.range.begin - at));
    replace(out, m);
    at = m.range.end;
  }
  out.append(text.substr(at));
  return out;
}

// One round of collapsing repeated runs; false when nothing changed.
bool collapseRepeats(std::string& text) {
  std::vector<RegexMatch> kept;
  for (auto& m : repeatedRunMatches(text)) {
    auto run = m.group(text, 1);
    auto lower = TextFolding::lowercased(run);
    if (lower == "had" || lower == "that")
      continue; // "had had" and "that that" are said on purpose
    bool hasNumber = false;
    for (const auto& token : wordTokens(run))
      hasNumber = hasNumber || numberWordValue(token).has_value();
    if (hasNumber)
      continue; // "two two hundred" is two numbers
    kept.push_back(std::move(m));
  }
  if (kept.empty())
    return false;
  // Matches of one search never overlap: building forward gives what replacing from the last
  // range to the first gives.
  text = replaced(text, kept,
                  [&](std::string& out, const RegexMatch& m) { out.append(m.group(text, 1)); });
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
  std::string out = replaced(text, fillerMatches(text), [](std::string&, const RegexMatch&) {});
  while (collapseRepeats(out)) {
  }
  // Each run of blanks becomes one.
  out.erase(
      std::unique(out.begin(), out.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
      out.end());
  const std::string_view spaced = out;
  out = replaced(spaced, connectorCommaMatches(spaced), [&](std::string& o, const RegexMatch& m) {
    o.append(m.group(spaced, 1));
    o += ' ';
  });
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
  if (protectedTerms(take) != protectedTerms(tidied) ||
      numberValues(take, said) != numberValues(tidied, kept))
    return std::nullopt;
  return tidied;
}

} // namespace orv::OnDeviceStyler
