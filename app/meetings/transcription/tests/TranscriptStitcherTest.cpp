/*
 * Holds tables of texts with the tokens, word matches and seams expected when neighbouring
 * transcripts are joined. Text is first cut into tokens, whose normal forms are compared to find a
 * run of words shared by the end of one text and the start of the next. The overlap tests build
 * their input with the tokeniser, so a failure in the token table can also explain one there.
 */
#include "app/meetings/transcription/TranscriptStitcher.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using TranscriptStitcher::Token;

std::vector<Token> stitcherTokensOf(const std::string& text) {
  return TranscriptStitcher::tokens(text);
}

// A token keeps its punctuation and the space before it, so join can rebuild the text and drops
// the space at the very start. A lone "..." or "-" gives no token. A hyphen inside a word ends a
// token, and the next one follows without a space.
TEST(TranscriptStitcherTest, TokensKeepTheTextAndCompareByNormalForm) {
  struct TokenCase {
    std::string text;
    std::vector<Token> expected;
    std::string joined;
  };
  const std::vector<TokenCase> cases = {
      {"", {}, ""},
      {" \t\n ", {}, ""},
      {"  Hello world", {{"  Hello", "hello"}, {" world", "world"}}, "Hello world"},
      {"... so", {{" so", "so"}}, "so"},
      {"Don't", {{"Don't", "don't"}}, "Don't"},
      {"Don\u2019t", {{"Don\u2019t", "dont"}}, "Don\u2019t"},
      {"twelve Twelve thirteen",
       {{"twelve", "12"}, {" Twelve", "12"}, {" thirteen", "thirteen"}},
       "twelve Twelve thirteen"},
      {"Twelve, maybe", {{"Twelve,", "12"}, {" maybe", "maybe"}}, "Twelve, maybe"},
      {"so - then", {{"so", "so"}, {" then", "then"}}, "so then"},
      {"well-known", {{"well-", "well"}, {"known", "known"}}, "well-known"},
      {"Straße", {{"Straße", "straße"}}, "Straße"},
  };
  for (const TokenCase& c : cases) {
    std::vector<Token> got = stitcherTokensOf(c.text);
    EXPECT_EQ(got, c.expected) << c.text;
    EXPECT_EQ(TranscriptStitcher::join(got), c.joined) << c.text;
  }
}

// One changed, added or missing letter is accepted in words such as "ship" and "shop", but not
// between "cat" and "cut". Two differences, as in "notes" and "mates", are too many.
TEST(TranscriptStitcherTest, WordsMatchWithinOneLetter) {
  struct MatchCase {
    const char* a;
    const char* b;
    bool match;
  };
  const MatchCase cases[] = {
      {"notes", "nodes", true},      {"notes", "mates", false}, {"meeting", "meting", true},
      {"meeting", "meetings", true}, {"notes", "note", true},   {"cat", "cut", false},
      {"cat", "cat", true},          {"abcd", "abcdef", false}, {"abcde", "abcd", true},
      {"abcd", "abce", true},        {"abcd", "badc", false},   {"ship", "shop", true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(TranscriptStitcher::wordsMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
  }
}

TEST(TranscriptStitcherTest, OverlapFindsTheSeamNearBothEnds) {
  struct OverlapCase {
    std::string prev;
    std::string next;
    std::optional<TranscriptStitcher::Overlap> expected;
  };
  // In the first case the run ends just past token 5 of prev and is three words long. Two shared
  // words are too few for a seam. "gamma delta one two" is long enough, but four more words follow
  // it in prev, too far from the end.
  const std::vector<OverlapCase> cases = {
      {"so we should ship it", "should ship it today", TranscriptStitcher::Overlap{5, 3, 3}},
      {"we should ship it", "ship it today and then", std::nullopt},
      {"alpha beta gamma delta one two three four five six", "gamma delta one two today",
       std::nullopt},
      {"", "should ship it", std::nullopt},
      {"we should ship it", "", std::nullopt},
      {"we shoud ship it", "should ship it today", TranscriptStitcher::Overlap{4, 3, 3}},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(TranscriptStitcher::overlap(stitcherTokensOf(c.prev), stitcherTokensOf(c.next)),
              c.expected)
        << c.prev << " | " << c.next;
  }
}

TEST(TranscriptStitcherTest, OverlapLooksAtTheLastFortyTokensOnly) {
  std::string prev;
  for (int i = 0; i < 100; ++i)
    prev += " word" + std::to_string(i);
  prev += " we should ship it";
  auto run = TranscriptStitcher::overlap(stitcherTokensOf(prev),
                                         stitcherTokensOf("we should ship it now"));
  ASSERT_TRUE(run);
  // The position counts from the start of the whole list, 100 filler words plus 4, and not from
  // the start of the part searched.
  EXPECT_EQ(*run, (TranscriptStitcher::Overlap{104, 4, 4}));
}

// Case is kept here, so the lower case in the token table is added outside normalize. The curly
// apostrophe is dropped while the plain one stays.
TEST(TranscriptStitcherTest, NormalizeKeepsLettersDigitsAndPlainApostrophe) {
  EXPECT_EQ(TranscriptStitcher::normalize("It's 3:15, ok?"), "It's315ok");
  EXPECT_EQ(TranscriptStitcher::normalize("rock\u2019n\u2019roll"), "rocknroll");
  EXPECT_EQ(TranscriptStitcher::normalize("..."), "");
}

} // namespace
} // namespace orv
