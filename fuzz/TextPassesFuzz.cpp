// Feeds arbitrary bytes to the number, tidy and prompt passes of the styler: none may crash, hang
// or touch memory it does not own, a tidy may only ever drop words, and the readers that stand
// in for the filler, connector-comma and word expressions find what the expressions find.
#include "app/dictation/text/BorrowCasing.h"
#include "app/dictation/text/DisfluencyMatches.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/SpokenList.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/StylePrompts.h"
#include "app/dictation/text/StylerPatterns.h"
#include "app/dictation/text/StylerSpan.h"
#include "app/dictation/text/WordTokens.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace orv::OnDeviceStyler;

namespace {

bool sameMatches(const std::vector<orv::RegexMatch>& a, const std::vector<orv::RegexMatch>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].range != b[i].range || a[i].groups != b[i].groups)
      return false;
  return true;
}

bool sameSpans(std::string_view text) {
  const auto spans = Span::of(text);
  const auto found = StylerPatterns::word().findAll(text);
  if (spans.size() != found.size())
    return false;
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (spans[i].range != found[i].range)
      return false;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto said = wordTokens(text);
  if (!sameMatches(fillerMatches(text), StylerPatterns::filler().findAll(text)) ||
      !sameMatches(connectorCommaMatches(text), StylerPatterns::connectorComma().findAll(text)) ||
      !sameSpans(text))
    std::abort(); // a reader that differs from its expression
  numberValues(text);
  spokenNumbers(text);
  tidyDisfluencies(text);
  if (auto tidied = ruleTidy(text); tidied && wordTokens(*tidied).size() > said.size())
    std::abort(); // a tidy that adds words
  capitaliseSentenceStarts(text);
  protectedTerms(text);
  markQuestions(text);
  spokenList(text, size % 2 == 0);
  splitClauses(text);
  stripSentenceOpeners(text);
  splitRunOnQuestions(text);
  capitaliseDayNames(text);
  for (const auto& w : said)
    stem(w);
  promptSafe(std::string(text), size % 300);
  userMessage(text);
  borrowCasing(text, text.substr(size / 2));
  return 0;
}
