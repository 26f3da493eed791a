/*
 * Runs the transcript review against a real Hunspell checker with a dictionary of a few words
 * written to a temporary folder. What counts as misspelt therefore depends on that word list, not
 * on dictionaries installed on the machine. One test covers the built-in ignored words; the other
 * is a table covering filtering, grouping, order and limit.
 */
#include "app/dictation/corrections/TranscriptReview.h"
#include "app/dictation/corrections/HunspellSpellChecker.h"
#include "app/dictation/testing/DictationTestSupport.h"

#include <fstream>

using namespace orv;
using namespace orv::TranscriptReview;
using std::nullopt;

namespace {
// A tiny English dictionary written for the test.
std::unique_ptr<HunspellSpellChecker> tinyChecker() {
  auto dir = test::tempFolder("hunspell");
  std::ofstream(dir / "tiny.aff")
      << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n";
  // A word missing here is reported if it is long enough, which is why "Then" turns up in a row
  // below. Adding words can change the expected findings.
  const char* words[] = {"the",   "a",     "we",    "met",     "at",   "cafe",   "table",
                         "today", "again", "said",  "saw",     "near", "quoted", "don't",
                         "word",  "this",  "is",    "it",      "and",  "Paris",  "in",
                         "good",  "very",  "there", "Zorbel's"};
  std::ofstream dic(dir / "tiny.dic");
  // Hunspell expects the number of words on the first line of a dictionary.
  dic << std::size(words) << "\n";
  for (const char* w : words)
    dic << w << "\n";
  // Closing writes out the buffered words. The stream is still in scope when the checker opens the
  // file, which could otherwise be incomplete.
  dic.close();
  return std::make_unique<HunspellSpellChecker>(dir / "tiny.aff", dir / "tiny.dic", "en_TEST");
}
// The fixed id does no harm, because the review reads just the source and target of a correction.
PersonalCorrections::Rule correction(std::string s, std::string t) {
  return {"6F9619FF-8B86-D011-B42D-00C04FC964FF", std::move(s), std::move(t)};
}
} // namespace

TEST(TranscriptReview, IgnoredWords) {
  const auto& words = ignoredWords();
  ASSERT_EQ(words.size(), 18u);
  auto checker = tinyChecker();
  std::string text;
  for (const auto& w : words)
    text += w + " " + std::string(1, char(std::toupper(w[0]))) + w.substr(1) + " ";
  text += "OKAY GONNA IPhone MacOS";
  EXPECT_TRUE(findings(text, {}, {}, 12, *checker).empty());
}

TEST(TranscriptReview, Findings) {
  auto checker = tinyChecker();
  // "Zorbel" and "zorbel" share a key, so they make one finding with count 2 and the first
  // spelling and sentence. Equal counts are ordered by character code, which puts "Cwzz" before
  // "awzz". In "Zorbel’s" the typographic apostrophe leaves "Zorbel", which the dictionary knows
  // just in its possessive form, and an "s" that is too short to report.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> custom;
    std::vector<PersonalCorrections::Rule> corrections;
    size_t limit;
    std::vector<Finding> expected;
  } cases[] = {
      {"empty", "", {}, {}, 12, {}},
      {"all known or short", "We met at the cafe. Xyz abc!", {}, {}, 12, {}},
      {"numbers", "covid19 and 3rd and ٣abcd and 12345", {}, {}, 12, {}},
      {"four letters can be reported",
       "We saw blah.",
       {},
       {},
       12,
       {{"blah", "We saw blah", 1, nullopt}}},
      {"repeated across case",
       "  We met Zorbel today.\nThen zorbel said it again!",
       {},
       {},
       12,
       {{"Zorbel", "We met Zorbel today", 2, nullopt},
        {"Then", "Then zorbel said it again", 1, "The"}}},
      {"custom word hides accents and case", "We met zörbel. And Zorbel.", {"Zorbel"}, {}, 12, {}},
      {"correction target hides", "We met zörbel.", {}, {correction("zorbl", "Zorbel")}, 12, {}},
      {"correction source hides", "We met zorbl.", {}, {correction("zorbl", "Zorbel")}, 12, {}},
      {"multi-word custom entry hides nothing",
       "We met zorbel.",
       {"zorbel team"},
       {},
       12,
       {{"zorbel", "We met zorbel", 1, nullopt}}},
      {"apostrophes",
       "don't. 'quoted' we said. Zorbel’s",
       {},
       {},
       12,
       {{"Zorbel", "Zorbel’s", 1, nullopt}}}, // the typographic apostrophe splits the word
      {"suggestion", "We saw the tabel.", {}, {}, 12, {{"tabel", "We saw the tabel", 1, "table"}}},
      {"case-only guess is no suggestion",
       "We met in paris.",
       {},
       {},
       12,
       {{"paris", "We met in paris", 1, nullopt}}},
      {"ordering by count then code point",
       "Qwzz qwzz. Bwzz. bwzz. awzz. Cwzz",
       {},
       {},
       12,
       {{"Bwzz", "Bwzz", 2, nullopt},
        {"Qwzz", "Qwzz qwzz", 2, nullopt},
        {"Cwzz", "Cwzz", 1, nullopt},
        {"awzz", "awzz", 1, nullopt}}},
      {"limit", "Qwzz qwzz. Bwzz. bwzz. awzz. Cwzz", {}, {}, 1, {{"Bwzz", "Bwzz", 2, nullopt}}},
      {"limit 0", "Qwzz qwzz.", {}, {}, 0, {}},
  };
  for (const auto& c : cases) {
    auto got = findings(c.text, c.custom, c.corrections, c.limit, *checker);
    // Stops at a wrong size, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].word, c.expected[i].word) << c.what;
      EXPECT_EQ(got[i].context, c.expected[i].context) << c.what;
      EXPECT_EQ(got[i].count, c.expected[i].count) << c.what;
      // Hunspell's guesses for made-up words are its own; only the rows about suggestions check
      // them.
      if (std::string(c.what).find("suggestion") != std::string::npos) {
        // Rows are chosen by the word "suggestion" in their description, so renaming one can
        // silently switch this check off.
        EXPECT_EQ(got[i].suggestion, c.expected[i].suggestion) << c.what << ": " << got[i].word;
      }
    }
  }
}
