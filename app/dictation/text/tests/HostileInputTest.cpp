// Every pass on input a user never says but a transcript or a paste can hold: huge texts,
// overflowing number words, ill-formed UTF-8, stray combining marks, control characters.
#include "app/dictation/text/BorrowCasing.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/PromptSize.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/Questions.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/RuleTidy.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/SpokenList.h"
#include "app/dictation/text/SpokenNumbers.h"
#include "app/dictation/text/StructuredText.h"
#include "app/dictation/text/StylePrompts.h"
#include "app/dictation/text/WordTokens.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;

namespace {

// Reserves the whole size up front, so that the inputs of 100,000 bytes are built without
// regrowing the buffer. The count must not be negative: the cast to size_t would turn it into a
// huge reservation. Zero gives an empty string.
std::string repeatedPiece(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

// The entry with a zero byte is given its length, 9, because a plain literal would end at that
// byte and leave just "a". Ill-formed sequences are written as byte escapes, so they reach the
// passes exactly as they stand here.
std::vector<std::string> hostileInputs() {
  return {
      "",
      " ",
      "\n\n\n",
      std::string("a\0b um um", 9),
      "\xff\xfe\xfd um \xc3 two \xe2\x82 hundred",
      "\xed\xa0\x80\xed\xb0\x80 surrogates",
      "\xcc\x81\xcc\x81\xcc\x81 . \xcc\x81 i \xcc\x81",
      "e" + repeatedPiece("\xcc\x81", 2500) + " the the",
      repeatedPiece("hundred ", 2500),
      repeatedPiece("nine hundred thousand ", 1500),
      "ninety nine" + repeatedPiece(" thousand", 100) + " dollars",
      repeatedPiece("one two three four five six seven eight nine ", 1000),
      repeatedPiece("um ", 10000),
      repeatedPiece("the ", 10000),
      repeatedPiece("call Sam call Sam ", 2500),
      repeatedPiece("a b c ", 5000),
      repeatedPiece("first do A then second do B ", 1000),
      repeatedPiece("one milk two bread three cheese ", 1000),
      repeatedPiece("can you ", 5000),
      repeatedPiece(".", 25000),
      repeatedPiece("?!", 10000),
      repeatedPiece("x", 100000),
      repeatedPiece("3:00,", 10000),
      repeatedPiece("1,000 ", 10000),
      repeatedPiece("no, ", 10000) + "four",
      repeatedPiece("two no ", 10000) + "four",
      repeatedPiece("Sam Taylor New York ", 2500),
      repeatedPiece("\xf0\x9f\x87\xb3\xf0\x9f\x87\xbf ", 10000),
      repeatedPiece("I'm ’s '' ’’ ", 5000),
  };
}

} // namespace

TEST(HostileInput, EveryPassCompletesWithoutFault) {
  for (const auto& text : hostileInputs()) {
    // Shows at most 40 bytes of the failing input, since the longest would flood the log. The cut
    // counts bytes and may fall inside a character; an empty text is fine, as position 0 is valid
    // for it.
    SCOPED_TRACE(text.substr(0, 40));
    auto said = wordTokens(text);
    // The stems are thrown away here: reaching the next line is the whole check. The same goes for
    // the other calls below whose results are not used.
    for (const auto& w : said)
      stem(w);
    contentStems(said);
    auto values = numberValues(text);
    for (const auto& v : values)
      EXPECT_FALSE(v.empty());
    capitaliseSentenceStarts(text);
    protectedTerms(text);
    auto tidied = tidyDisfluencies(text);
    // Tidying takes text out and closes gaps, so its result may never hold more bytes than the
    // input.
    EXPECT_LE(tidied.size(), text.size());
    if (auto tidy = ruleTidy(text)) {
      // Counts words, not bytes: this pass also capitalises, and a change of case can alter the
      // byte length of a character.
      EXPECT_LE(wordTokens(*tidy).size(), said.size());
    }
    stripTakeOpener(text);
    stripSentenceOpeners(text);
    fixLoneI(text);
    splitRunOnQuestions(text);
    capitaliseDayNames(text);
    splitClauses(text);
    socialParagraphs(text);
    markQuestions(text);
    isQuestion(text);
    // Runs both layouts, since the flag decides whether the steps are set as paragraphs.
    spokenList(text, true);
    spokenList(text, false);
    spokenNumbers(text);
  }
}

TEST(HostileInput, PromptsAndStructuredAnswersCompleteWithoutFault) {
  for (const auto& text : hostileInputs()) {
    SCOPED_TRACE(text.substr(0, 40));
    // Puts the same hostile text in each text field but the second, so long or ill-formed bytes
    // reach the prompt from several sides at once.
    const Request request{text, "email", text, text, {text, text}, false, {{text, text}}, text};
    systemPrompt(request);
    // The limit has a floor of 48, which must hold for the empty text too.
    EXPECT_GE(responseTokenLimit(request), 48);
    fitsContextWindow(request);
    userMessage(text);
    borrowCasing(text, text);
    structuredText(StructuredAnswer::of(StructuredAnswer::List{text, {text, text}}), text);
    structuredText(
        StructuredAnswer::of(StructuredAnswer::Meeting{{text}, {text}, {{text, text, text}}}),
        text);
  }
}

TEST(HostileInput, OverflowingNumberWordsSaturate) {
  // Multiplying step by step, 99 with eight hundreds is 9.9e17 and still fits a signed 64-bit
  // integer; the ninth makes 9.9e19 and does not. Thirty go far past the edge.
  const std::string huge = "ninety nine" + repeatedPiece(" hundred", 30);
  // One value comes back, the largest signed 64-bit integer: the run is still read as a single
  // number and does not wrap to a negative one.
  EXPECT_EQ(numberValues(huge), std::vector<std::string>{"9223372036854775807"});
  EXPECT_EQ(spokenNumbers(huge + " dollars"), "$9,223,372,036,854,775,807");
}
