#include "app/dictation/text/RuleTidy.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"
#include "base/TextReplacement.h"
#include "base/TextTrim.h"

#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {
namespace {

bool isFillerWord(std::string_view word) {
  static const std::unordered_set<std::string_view> fillers = {
      "um", "umm", "uh", "uhh", "er", "erm", "ah", "ahh", "oh", "hmm", "mm", "mmm"};
  return fillers.count(word) > 0;
}

// One round of collapsing repeated runs; false when nothing changed.
bool collapseRepeats(std::string& text) {
  std::vector<TextReplacement> replacements;
  for (const auto& m : StylerPatterns::repeatedRun().findAll(text)) {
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
