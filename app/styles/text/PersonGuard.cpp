/*
 * Decides whether a rewrite may be used by comparing its words, numbers and protected terms with
 * the dictation and the example messages. personGuard runs the checks in a fixed order and returns
 * the reason of the first that fails. Passages and content are judged against the body when there
 * is one, numbers and names against the take. The two number checks share one list, which the
 * first consumes and the second reads.
 */
#include "app/styles/text/PersonGuard.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/WordTokens.h"
#include "app/styles/text/StyleText.h"
#include "base/Graphemes.h"

#include <algorithm>

namespace orv::OnDeviceStyler {
namespace {

constexpr size_t runLength = 8;           // words of a passage that counts as copied
constexpr size_t shortestContentWord = 4; // characters

using Set = std::unordered_set<std::string>;

// Every passage of 8 consecutive words, joined with single spaces.
Set wordRuns(std::string_view text) {
  // A text of fewer than 8 words has no runs, and one of 10 words has 3. Adding to `i` rather than
  // subtracting from the size avoids unsigned wrap-around on short texts.
  const auto words = wordTokens(text);
  Set runs;
  for (size_t i = 0; i + runLength <= words.size(); ++i) {
    std::string run = words[i];
    for (size_t j = i + 1; j < i + runLength; ++j)
      run += " " + words[j];
    runs.insert(std::move(run));
  }
  return runs;
}

bool copiesSample(std::string_view rewrite, std::string_view source,
                  const std::vector<std::string>& examples) {
  Set fresh = wordRuns(rewrite);
  if (fresh.empty())
    return false;
  // Runs the speaker dictated are taken out first, so repeating one's own words is not copying
  // even if an example has the same passage. One remaining run shared with an example is enough to
  // fail.
  for (const auto& run : wordRuns(source))
    fresh.erase(run);
  for (const auto& example : examples)
    for (const auto& run : wordRuns(example))
      if (fresh.count(run))
        return true;
  return false;
}

bool losesContent(std::string_view rewrite, std::string_view source) {
  Set content;
  for (const auto& word : wordTokens(source))
    if (Graphemes::count(word) >= shortestContentWord && !contentStopWords().count(word))
      content.insert(stem(word));
  // With fewer than two stems a single reworded word would decide the result, so no judgement is
  // made.
  if (content.size() < 2)
    return false;
  Set rewriteStems;
  for (const auto& word : wordTokens(rewrite))
    rewriteStems.insert(stem(word));
  const size_t surviving =
      size_t(std::count_if(content.begin(), content.end(),
                           [&](const std::string& c) { return stemSurvives(c, rewriteStems); }));
  // Fails when under 60% of the distinct stems survive, in whole numbers: of 5 stems, 3 pass (15
  // against 15) and 2 fail (10 against 15).
  return surviving * 5 < content.size() * 3;
}

// Matches the take's numbers one for one against the rewrite's; what is left of the rewrite's
// stays in `remaining`.
bool losesNumber(const std::vector<std::string>& taken, std::vector<std::string>& remaining) {
  // Each match uses up one entry, so a take with 3 twice needs 3 twice in the rewrite.
  for (const auto& n : taken) {
    auto it = std::find(remaining.begin(), remaining.end(), n);
    if (it == remaining.end())
      return true;
    remaining.erase(it);
  }
  return false;
}

// Relies on losesNumber having removed the matched entries. A leftover that the take also holds is
// a repeat and passes: a take of 5 allows 5 and 5, but not 5 and 7.
bool addsNumber(const std::vector<std::string>& taken, const std::vector<std::string>& remaining) {
  return std::any_of(remaining.begin(), remaining.end(), [&](const std::string& m) {
    return std::find(taken.begin(), taken.end(), m) == taken.end();
  });
}

bool bringsSampleName(std::string_view take, std::string_view rewrite, const PersonStyle& style,
                      std::string_view speakerName, const std::vector<std::string>& examples) {
  Set allowed = protectedTerms(take);
  allowed.insert(StyleText::lowered(style.firstName()));
  allowed.insert(StyleText::lowered(style.name));
  allowed.insert(StyleText::lowered(speakerName));
  Set foreign;
  for (const auto& term : protectedTerms(rewrite))
    if (!allowed.count(term))
      foreign.insert(term);
  if (foreign.empty())
    return false;
  // A new term fails only if an example contains it too; this check looks for leaks from the
  // samples, not for new terms in general.
  for (const auto& example : examples)
    for (const auto& term : protectedTerms(example))
      if (foreign.count(term))
        return true;
  return false;
}

} // namespace

// These words count neither as lost nor as kept. Adding to the list shrinks the content set and
// can bring a short message below the two stems that losesContent needs.
const std::unordered_set<std::string>& contentStopWords() {
  static const Set words{
      "just",   "that",   "this",   "with",   "have",  "what", "when", "your",   "youre",
      "know",   "like",   "about",  "there",  "they",  "them", "then", "than",   "will",
      "would",  "could",  "should", "been",   "were",  "from", "into", "also",   "some",
      "still",  "really", "think",  "reckon", "make",  "sure", "want", "wanted", "need",
      "here",   "where",  "which",  "while",  "yeah",  "okay", "mate", "thats",  "thing",
      "things", "very",   "much",   "even",   "back",  "only", "well", "good",   "look",
      "let",    "lets",   "going",  "gonna",  "doing", "done", "said", "tell",   "letting",
      "chance", "once",   "theyre", "dont",   "cant",  "ive",  "ill",  "its",    "hey"};
  return words;
}

bool stemSurvives(const std::string& c, const std::unordered_set<std::string>& rewriteStems) {
  if (rewriteStems.count(c))
    return true;
  // Only the second direction has a length limit. Without it a short rewrite stem such as "in"
  // would vouch for "invoice".
  return std::any_of(rewriteStems.begin(), rewriteStems.end(), [&c](const std::string& s) {
    return s.starts_with(c) || (Graphemes::count(s) > 3 && c.starts_with(s));
  });
}

std::optional<std::string> personGuard(std::string_view take, std::string_view rewrite,
                                       const PersonStyle& style, std::string_view speakerName,
                                       const std::vector<std::string>& examples,
                                       const std::optional<std::string>& body) {
  const std::string_view source = body ? std::string_view(*body) : take;
  if (copiesSample(rewrite, source, examples))
    return copiedSampleReason;
  if (losesContent(rewrite, source))
    return lostContentReason;
  const auto taken = numberValues(take);
  auto remaining = numberValues(rewrite);
  // Must run before addsNumber, since it strips the matched numbers from `remaining`.
  if (losesNumber(taken, remaining))
    return lostNumberReason;
  if (addsNumber(taken, remaining))
    return addedNumberReason;
  if (bringsSampleName(take, rewrite, style, speakerName, examples))
    return sampleNameReason;
  return std::nullopt;
}

} // namespace orv::OnDeviceStyler
