/*
 * Checks how number words in a take become digits, money, times and ordinals, and when they are
 * better left as words. Spoken corrections are removed first, and what remains is read phrase by
 * phrase with its neighbours deciding the form. Besides the whole pass, the tests call its helpers
 * directly and compare its handling of corrections with the regular expression that defines them.
 */
#include "app/dictation/text/SpokenNumbers.h"
#include "base/IcuRegex.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::OnDeviceStyler;

// The words around a number decide: "two" alone stays, but "see page two", "three apples" and
// "three pm" are written in digits. "and" joins a phrase after "hundred" (205) but not after
// "twenty" (20 and five). Four-digit results such as 2000 carry no comma, while 12,000 does.
// Punctuation ends a phrase, so "five, pm" is no time.
TEST(SpokenNumbers, Table) {
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      // Spoken corrections.
      {"meet at three, no, four", "meet at 4"},
      {"twenty-five no thirty", "30"},
      {"3:30, no, 4:00", "4:00"},
      {"I have two, no three tickets", "I have 3 tickets"},
      {"one no", "one no"},
      // Hours and times.
      {"at one", "at one"},
      {"at ten", "at 10"},
      {"at five", "at 5"},
      {"three pm", "3pm"},
      {"at five thirty", "at 5:30"},
      {"five fifteen pm", "5:15pm"},
      {"from nine forty five", "from 9:45"},
      // Phrases joined with "and".
      {"two hundred and five", "205"},
      {"twenty and five", "20 and five"},
      // A leading "a".
      {"a hundred dollars", "$100"},
      {"a thousand", "1000"},
      {"an eight", "an eight"},
      {"a three", "a three"},
      // Money and percent.
      {"fifty percent", "50%"},
      {"twelve thousand dollars", "$12,000"},
      {"five bucks", "$5"},
      // Ordinals.
      {"I was the first", "I was the 1st"},
      {"the first thing", "the first thing"},
      {"the twenty first of march", "the 21st of march"},
      {"march third", "march 3rd"},
      {"the eleventh please", "the 11th please"},
      {"the first time", "the first time"},
      // Labels.
      {"see page two", "see page 2"},
      {"page two", "page 2"},
      {"a page two", "a page two"},
      // Size and counts.
      {"fifteen", "15"},
      {"two thousand", "2000"},
      {"twelve thousand", "12,000"},
      {"three apples", "3 apples"},
      {"three red apples", "3 red apples"},
      {"three the apples", "three the apples"},
      {"one of them", "one of them"},
      {"zero", "zero"},
      {"two", "two"},
      {"one two three", "one two three"},
      {"three is less", "three is less"},
      // Punctuation cuts phrases and hides the next word.
      {"three. Four", "three. Four"},
      {"three, apples", "three, apples"},
      {"five, pm", "five, pm"},
      // Digits are never changed.
      {"3 apples at 4:00 on 1st", "3 apples at 4:00 on 1st"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spokenNumbers(c.text), c.want) << c.text;
}

// An "s" at the end is not enough for a plural: "bus", "glass" and "this" must fail, or a number
// before them would be taken for a count.
TEST(SpokenNumbers, Helpers) {
  struct Plural {
    const char* word;
    bool want;
  } plurals[] = {{"apples", true},     {"bus", false},   {"this", false}, {"glass", false},
                 {"its", false},       {"sam's", false}, {"axis", false}, {"cars", true},
                 {"sometimes", false}, {"ups", false}};
  for (const auto& p : plurals)
    EXPECT_EQ(looksPlural(p.word), p.want) << p.word;
  // Commas are set from the right in groups of three, so 999 and 0 get none.
  EXPECT_EQ(groupThousands(12500), "12,500");
  EXPECT_EQ(groupThousands(999), "999");
  EXPECT_EQ(groupThousands(1000000), "1,000,000");
  EXPECT_EQ(groupThousands(0), "0");
  EXPECT_TRUE(numberTokenPattern().matchesWhole("seventeen"));
  EXPECT_TRUE(numberTokenPattern().matchesWhole("12:30"));
  // Ordinals are no number tokens, so "first" cannot take part in a correction built on this
  // pattern.
  EXPECT_FALSE(numberTokenPattern().matchesWhole("first"));
}

TEST(SpokenNumbers, NumberPhraseConsumes) {
  std::string text = "at five thirty pm sharp";
  auto spans = Span::of(text);
  // Starts at the span "five". It reads hour, minutes and "pm", three spans, so the caller would
  // go on at index 4, "sharp".
  auto phrase = numberPhrase(1, spans, text, false);
  ASSERT_TRUE(phrase);
  EXPECT_EQ(phrase->consumed, 3u);
  EXPECT_EQ(phrase->written, "5:30pm");
  // Span 0 is "at", which introduces a time but does not itself begin a number phrase.
  EXPECT_FALSE(numberPhrase(0, spans, text, false));
  // An index past the last span gives no phrase instead of reading out of range.
  EXPECT_FALSE(numberPhrase(99, spans, text, false));
}

// The texts mix case, tabs, doubled blanks and hyphens around "no", along with near misses such as
// "n" or a "no" with nothing after it, where a hand-written scan and the expression could part
// ways.
TEST(SpokenNumbers, CorrectionsAreRemovedAsTheExpressionMatches) {
  // The pass finds corrections run by run; it must remove exactly what the expression matches.
  const char* texts[] = {
      "meet at three, no, four",
      "twenty-five no thirty",
      "3:30, no, 4:00",
      "one two, no three four",
      "two no three no four",
      "one no",
      "no two no",
      "TWO NO THREE",
      "seven\tno\tnine",
      "six -  seven , no  eight",
      "five no, six and 7, no 8",
      "twenty one twenty no",
      "nineteen no nine",
      "sixteen-no six",
      "10 no 12:30",
      "three ,no four",
      "three,no four",
      "three , \tNo four",
      "three nO, four",
      "three\t,\tno\tfour",
      "three  n four",
      "three no",
  };
  for (std::string text : texts) {
    // Only the corrections are cut here and the numbers are still words, so both sides must go
    // through the full pass before they can be compared.
    auto expected = numberCorrectionPattern().replaceAll(text, "");
    EXPECT_EQ(spokenNumbers(text), spokenNumbers(expected)) << text;
    // Cutting a second time must not change the outcome: a correction that appears only once
    // another has been removed has to be treated alike on both sides.
    EXPECT_EQ(spokenNumbers(expected),
              spokenNumbers(numberCorrectionPattern().replaceAll(expected, "")));
  }
}
