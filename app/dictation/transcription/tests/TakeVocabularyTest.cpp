#include "app/dictation/transcription/TakeVocabulary.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
std::string line(const std::vector<std::string>& words) {
  return TakeVocabulary::glossaryLine(words).value_or("<none>");
}
} // namespace

TEST(TakeVocabulary, GlossaryLineTakesTheWordsThatQualify) {
  EXPECT_EQ(line({}), "<none>");
  EXPECT_EQ(line({"", "   ", "\t"}), "<none>");
  EXPECT_EQ(line({"alpha", "beta"}), "Glossary: alpha, beta.");
  EXPECT_EQ(line({"Foo", "foo", "bar"}), "Glossary: Foo, bar.");
  // A line break anywhere drops the word; blanks around a word are trimmed.
  for (const char* broken : {"a\nb", "a\rb", "a\vb", "a\fb", "a\u0085b", "a\u2028b", "a\u2029b"})
    EXPECT_EQ(line({broken, "kept"}), "Glossary: kept.") << broken;
  EXPECT_EQ(line({"  spaced \t"}), "Glossary: spaced.");
  EXPECT_EQ(line({std::string(40, 'a'), std::string(41, 'b')}),
            "Glossary: " + std::string(40, 'a') + ".");
  // Lengths count characters, not bytes: 40 accented letters still fit.
  std::string accented;
  for (int i = 0; i < 40; ++i)
    accented += "é";
  EXPECT_EQ(line({accented}), "Glossary: " + accented + ".");
}

TEST(TakeVocabulary, GlossaryLineStopsAtTheFirstWordPastTheLimit) {
  // Words of 40 characters: nine make 11 + 40 + 8 x 42 = 387, the tenth would make 429.
  std::vector<std::string> words;
  for (char c = 'a'; c <= 'j'; ++c)
    words.push_back(std::string(40, c));
  words.push_back("x");
  std::string expected = "Glossary: ";
  for (int i = 0; i < 9; ++i)
    expected += (i ? ", " : "") + words[size_t(i)];
  expected += ".";
  EXPECT_EQ(expected.size(), 11u + 40u + 8u * 42u);
  EXPECT_EQ(line(words), expected); // the short "x" after the cut is not looked at

  // The exact edge: a line of 399 characters is kept whole.
  std::vector<std::string> exact = {std::string(388, 'a')};
  EXPECT_EQ(line(exact), "<none>"); // longer than 40: skipped
  std::vector<std::string> fill;
  for (int i = 0; i < 9; ++i)
    fill.push_back(std::string(40, char('a' + i)));
  fill.push_back(std::string(10, 'z')); // 11 + 40 + 8 x 42 + 12 = 399
  EXPECT_EQ(line(fill).size(), 399u);
  fill.back() = std::string(11, 'z'); // 400: the last word is left out
  EXPECT_EQ(line(fill).size(), 387u);
}

TEST(TakeVocabulary, EchoesOfTheGlossary) {
  std::string glossary = "Glossary: alpha, beta, gamma.";
  struct Case {
    const char* transcript;
    bool echo;
  } cases[] = {
      {"", true},
      {"?!...", true},
      {"Glossary: alpha, beta.", true},
      {"glossary of words that goes on and on and on for a long time", true},
      {"alpha beta gamma one two", true},                      // 3 of 5 = 0.6
      {"alpha beta one two three", false},                     // 0.4
      {"alpha beta gamma alpha beta gamma alpha beta", false}, // 8 words: never
      {"Alpha, BETA!", true},
      {"the build failed", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TakeVocabulary::isGlossaryEcho(c.transcript, glossary), c.echo) << c.transcript;

  // A line without "glossary:" is read whole; an empty word set makes no echo.
  EXPECT_EQ(TakeVocabulary::glossaryWords("alpha, beta."),
            (std::set<std::string>{"alpha", "beta"}));
  EXPECT_FALSE(TakeVocabulary::isGlossaryEcho("alpha", "..."));
  EXPECT_TRUE(TakeVocabulary::isGlossaryEcho("", "..."));
  // Underscores are punctuation on both sides, so an identifier matches itself.
  EXPECT_TRUE(TakeVocabulary::isGlossaryEcho("user_id", "Glossary: user_id."));
}

TEST(TakeVocabulary, WordsAreCopiedAndReplacedWhole) {
  TakeVocabulary vocabulary;
  EXPECT_TRUE(vocabulary.words().empty());
  vocabulary.setWords({"kubectl", "grep"});
  auto copy = vocabulary.words();
  vocabulary.setWords({});
  EXPECT_EQ(copy, (std::vector<std::string>{"kubectl", "grep"}));
  EXPECT_TRUE(vocabulary.words().empty());
}
