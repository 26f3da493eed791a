// Feeds arbitrary bytes to the number, tidy and prompt passes of the styler: none may crash, hang
// or touch memory it does not own, and a tidy may only ever drop words.
#include "app/dictation/text/BorrowCasing.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/SpokenList.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/StylePrompts.h"
#include "app/dictation/text/WordTokens.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace orv::OnDeviceStyler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto said = wordTokens(text);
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
