/*
 * Tests how spoken self-corrections such as "no wait" or "scratch that" are resolved in dictated
 * text. The first tests run whole sentences through the public function. The later ones check the
 * parts by themselves: the order of the phrases, the kinds of words, token positions and the
 * joining of sentences.
 */
#include "app/dictation/corrections/SpokenCorrections.h"
#include "base/UnicodeText.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::SpokenCorrections;

TEST(SpokenCorrections, SelfCorrectionRows) {
  struct Case {
    std::string spoken, expected;
  } cases[] = {
      {"Let's meet Tuesday, no wait, Wednesday.", "Let's meet Wednesday."},
      {"Call me at 3, sorry I mean 4 tomorrow.", "Call me at 4 tomorrow."},
      {"Meet at the cafe on Main Street, no wait the cafe on King Street.",
       "Meet at the cafe on King Street."},
      {"Paint it red, no wait blue.", "Paint it blue."},
      {"Book it for June, no wait, July", "Book it for July"},
      {"book it for june, no wait, july", "book it for july"},
      {"Buy milk. Call mum, scratch that, call dad.", "Buy milk. Call dad."},
      {"Scratch that, hello.", "Hello."},
      {"Send it to Bob, actually no, just send it to Alice.",
       "Send it to Bob. Just send it to Alice."},
      {"No wait, make it blue.", "make it blue."},
      {"  plain   text , with  gaps .  ", "plain text, with gaps."},
      {"Friday morning, um, no wait, evening works.", "Friday evening works."},
      {"Ship it Monday, no, wait, Tuesday.", "Ship it Tuesday."},
      {"Ship it Monday, no,wait Tuesday.",
       "Ship it Monday, no,wait Tuesday."}, // words need a space
      {"Ship it Monday, no,  wait Tuesday.", "Ship it Tuesday."},
      {"Meet at 10:30, or rather 11:00.", "Meet at 11:00."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(applySpokenSelfCorrections(c.spoken), c.expected) << c.spoken;
}

TEST(SpokenCorrections, OnlyTwelveMarkersAreResolved) {
  std::string text = "a";
  for (int i = 0; i < 13; ++i)
    text += " no wait b";
  // Each round replaces the last word with b; the thirteenth marker stays as spoken.
  EXPECT_EQ(applySpokenSelfCorrections(text), "b no wait b");
}

// Longer phrases must be tried first. Otherwise "no wait" would match inside "no wait actually"
// and leave "actually" in the text.
TEST(SpokenCorrections, MarkerPatternOrderAndTokenKinds) {
  std::vector<std::string> all = replacePhrases();
  all.insert(all.end(), scratchPhrases().begin(), scratchPhrases().end());
  std::vector<std::string> expected{
      "actually no wait", "no wait actually", "wait actually", "sorry i meant", "sorry i mean",
      "scratch that",     "no actually",      "actually no",   "delete that",   "forget that",
      "strike that",      "ignore that",      "no i meant",    "no i mean",     "or rather",
      "no sorry",         "sorry no",         "no wait",       "wait no"};
  EXPECT_EQ(sortLongestFirst(all), expected);
  struct Case {
    // The classifier expects lower case, so "Tuesday" has no kind, but it tolerates a trailing
    // comma.
    std::string word;
    std::optional<std::string> kind;
  } cases[] = {{"tuesday", "day"},     {"tuesday,", "day"}, {"arvo", "time-of-day"},
               {"may", "month"},       {"4pm", "number"},   {"Tuesday", std::nullopt},
               {"blue", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(classifyCorrectionToken(c.word), c.kind) << c.word;
  auto tokens = correctionTokens(UnicodeText::u16("at :10:30: it’s ok"));
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(UnicodeText::u8(tokens[0].text), "at");
  EXPECT_EQ(UnicodeText::u8(tokens[1].text), "10:30");
  // The range covers the outer colons, units 3 to 10, although the token's text is trimmed to
  // "10:30". Cutting by the range therefore removes the punctuation too.
  EXPECT_EQ(tokens[1].start, 3);
  EXPECT_EQ(tokens[1].end, 10);
  EXPECT_EQ(UnicodeText::u8(tokens[2].text), "it’s");
}

TEST(SpokenCorrections, SentenceHelpers) {
  using UnicodeText::u16;
  using UnicodeText::u8;
  EXPECT_EQ(u8(dropLastSentence(u16("One. Two, "))), "One.");
  EXPECT_EQ(u8(dropLastSentence(u16("Only one."))), "");
  EXPECT_EQ(endOfLastSentence(u16("a\nb")), 2);
  // The clause is capitalised because the text before it ends a sentence; after "going" it stays
  // lower case. It brings its own leading space in both cases.
  EXPECT_EQ(u8(appendClause(u16("next"), u16("Done. "))), " Next");
  EXPECT_EQ(u8(appendClause(u16("next"), u16("going"))), " next");
  EXPECT_TRUE(beginsWithRestartPhrase(u16("  Don't send it")));
  // "just" must be a whole word to count as a restart, so "justice" does not.
  EXPECT_FALSE(beginsWithRestartPhrase(u16("justice")));
}
