/*
 * Tables for the helpers that split, compare and tidy dictated text, and for the names of errors
 * and engines. wordTokens produces the lower-case words that contentStems takes, while
 * numberValues reads digits and spoken numbers out of whole sentences. The rows give exact
 * results, so they also record the odd ones, and a change to a rule shows up here.
 */
#include "app/dictation/text/CloudFailed.h"
#include "app/dictation/text/ErrorCaseName.h"
#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/StylerEngine.h"
#include "app/dictation/text/TimedOut.h"
#include "app/dictation/text/WordTokens.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orv;
using namespace orv::OnDeviceStyler;
using Strings = std::vector<std::string>;

TEST(WordTokens, Table) {
  // Apostrophes, straight or curly, vanish inside a word, while a dash, colon or underscore splits
  // it: don't gives dont, 3:30 gives 3 and 30. Repeats are kept.
  struct Case {
    std::string text;
    Strings want;
  } cases[] = {
      {"Don't stop—it's 3:30 PM!", {"dont", "stop", "its", "3", "30", "pm"}},
      {"", {}},
      {"  ,.; ", {}},
      {"rock’n’roll the THE", {"rocknroll", "the", "the"}},
      {"Café e\xcc\x81t\xc3\xa9",
       {"café", "e\xcc\x81t\xc3\xa9"}}, // a combining mark stays in its word
      {"ÉCOLE_x", {"école", "x"}},
      {"u're", {"ure"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wordTokens(c.text), c.want) << c.text;
}

TEST(Stem, Table) {
  // The rules work on endings and need not give real words: boxes becomes boxe, series becomes
  // sery. The es goes after ch, sh, ss and zz, and short words such as ties and used stay whole.
  struct Case {
    const char* word;
    const char* want;
  } cases[] = {
      {"flies", "fly"},   {"ties", "ties"},   {"making", "making"}, {"running", "runn"},
      {"makes", "make"},  {"boxes", "boxe"},  {"watches", "watch"}, {"glasses", "glass"},
      {"dishes", "dish"}, {"class", "class"}, {"used", "used"},     {"series", "sery"},
      {"plans", "plan"},  {"", ""},           {"s", "s"},           {"walked", "walk"},
      {"buzzes", "buzz"}, {"cafés", "café"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stem(c.word), c.want) << c.word;
}

TEST(DigitTokenValue, Table) {
  // Leading zeros go only from pure digits: 007 gives 7, but 007abc gives 007. Results are text,
  // so a number too long for an integer comes through unchanged.
  struct Case {
    const char* token;
    std::optional<std::string> want;
  } cases[] = {
      {"007", "7"},          {"3rd", "3"},
      {"10am", "10"},        {"007abc", "007"},
      {"2fa", "2"},          {"000", "0"},
      {"abc", std::nullopt}, {"", std::nullopt},
      {"5mins", "5"},        {"12k", "12"},
      {"0012x", "0012"},     {"99999999999999999999999", "99999999999999999999999"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(digitTokenValue(c.token), c.want) << c.token;
}

TEST(NumberWordValue, Table) {
  EXPECT_EQ(numberWordValue("zero"), 0);
  EXPECT_EQ(numberWordValue("nineteenth"), 19);
  EXPECT_EQ(numberWordValue("thirtieth"), 30);
  EXPECT_EQ(numberWordValue("ninety"), 90);
  EXPECT_EQ(numberWordValue("thousand"), 1000);
  EXPECT_FALSE(numberWordValue("million"));
  EXPECT_FALSE(numberWordValue("fortieth"));
  EXPECT_FALSE(numberWordValue("One")); // looked up exactly, lower case
  EXPECT_TRUE(isOrdinalWord("twentieth"));
  EXPECT_TRUE(isTensWord("twentieth"));
  EXPECT_TRUE(isUnitWord("first"));
}

TEST(NumberValues, Table) {
  // Spoken words join only where they form one number: nineteen ninety nine is 19 and 99, while
  // two thousand five is 2000 + 5. A digit token ends the spoken run, so one hundred and 5 stays
  // 100 and 5. The :00 of a full hour is dropped; in 3:005 another digit follows, so 005 counts as
  // 5.
  struct Case {
    std::string text;
    Strings want;
  } cases[] = {
      {"I need two hundred and fifty bucks by 3:00 on the 1st", {"250", "3", "1"}},
      {"twenty twenty", {"20", "20"}},
      {"nineteen ninety nine", {"19", "99"}},
      {"five hundred thousand", {"500000"}},
      {"one hundred and 5", {"100", "5"}},
      {"1,000 people", {"1000"}},
      {"3:30pm", {"3", "30"}},
      {"first", {"1"}},
      {"twenty one", {"21"}},
      {"five six", {"5", "6"}},
      {"twenty twelve", {"20", "12"}},
      {"one hundred five", {"105"}},
      {"one hundred twenty", {"120"}},
      {"nineteen ninety", {"19", "90"}},
      {"a hundred", {"100"}},
      {"two thousand five", {"2005"}},
      {"two hundred and fifty", {"250"}},
      {"zero five", {"5"}},
      {"five and", {"5"}},
      {"and five", {"5"}},
      {"", {}},
      {"no numbers here", {}},
      {"007 and 3:005", {"7", "3", "5"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numberValues(c.text), c.want) << c.text;
}

TEST(NumberValues, AsciiTextDropsHoursAndThousandsAsThePatternsDo) {
  // The same text with a letter beyond ASCII goes through the patterns.
  for (std::string text : {"1,000,000 at 3:00:00 and 12,34 ,000 10:000 :00 3:00x 2,5000",
                           "4,500 dollars by 3:00, 1,2,3,4 and 7:00:0", "0:000:00 9,999,"}) {
    // The added word holds no number, so both routes have to return the same list.
    auto withLetter = text + " caf\u00e9";
    EXPECT_EQ(numberValues(text), numberValues(withLetter)) << text;
  }
  // Equal lists could still be equally wrong, so one result is also checked outright.
  EXPECT_EQ(numberValues("1,000,000 at 3:00"), (std::vector<std::string>{"1000000", "3"}));
}

TEST(NumberValues, HugeSpokenValuesSaturate) {
  // Nine times 100, forty times over, is far beyond 64 bits. Signed overflow would be undefined,
  // so the value stops at the largest int64_t, and the long run still counts as one number.
  std::string text = "nine";
  for (int i = 0; i < 40; ++i)
    text += " hundred";
  text += " thousand thousand thousand";
  auto values = numberValues(text);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], "9223372036854775807");
}

TEST(ContentStems, Table) {
  // Small words such as the, to and by are dropped, and so are number words and tokens with digits
  // such as 42 and q3. The rest is stemmed in order, repeats included.
  struct Case {
    std::string text;
    Strings want;
  } cases[] = {
      {"Send the plans to Sam by Monday", {"send", "plan", "sam", "monday"}},
      {"it is 42 or q3 twenty thousand", {}},
      {"boxes boxes", {"boxe", "boxe"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contentStems(wordTokens(c.text)), c.want) << c.text;
}

TEST(SetHelpers, StemsOfAndWordsInSet) {
  auto stems = stemsOf({"plans", "plan", "flies"});
  // Sorted so that the test does not depend on the order stemsOf returns; both plan entries have
  // to be there.
  std::sort(stems.begin(), stems.end());
  EXPECT_EQ(stems, (Strings{"fly", "plan", "plan"}));
  EXPECT_EQ(wordsInSet({"a", "B", "b", "a"}, {"a", "b"}), (Strings{"a", "b", "a"}));
}

TEST(CapitaliseSentenceStarts, Table) {
  // A stop starts a sentence only with white space after it, so $5.50 and e.g.this are left alone.
  // Opening quotes and bullets are passed over to reach the first letter. An e followed by a
  // combining accent becomes E and keeps the accent.
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"hello. world", "Hello. World"},
      {"pay $5.50 now. then go", "Pay $5.50 now. Then go"},
      {"ok (so) this", "Ok (so) this"},
      {"\"quote\" he said", "\"Quote\" he said"},
      {"1. item", "1. Item"},
      {"e.g.this and 3.5x", "E.g.this and 3.5x"},
      {"line one\nline two", "Line one\nLine two"},
      {"what? yes! no.", "What? Yes! No."},
      {"- item\n> quoted\n“curly", "- Item\n> Quoted\n“Curly"},
      {"", ""},
      {"straße. élan", "Straße. Élan"},
      {"e\xcc\x81t\xc3\xa9", "E\xcc\x81t\xc3\xa9"},
      {"\xcc\x81 alone", "\xcc\x81 alone"}, // a lone combining mark is no letter start
      {"end.", "End."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(capitaliseSentenceStarts(c.text), c.want) << c.text;
}

namespace {
// Offers a case description, so errorCaseName can print type and case. The description is cut at
// its first bracket, which keeps the message inside out of the name.
struct ModelError : std::runtime_error, CaseNamedError {
  std::string description;
  explicit ModelError(std::string d) : std::runtime_error(d), description(std::move(d)) {}
  std::string errorTypeName() const override { return "ModelError"; }
  std::string errorCaseDescription() const override { return description; }
};
struct PlainError : std::runtime_error {
  PlainError() : std::runtime_error("plain") {}
};
} // namespace

TEST(ErrorCaseName, Table) {
  EXPECT_EQ(errorCaseName(ModelError("generationFailed(\"bad (thing)\")")),
            "ModelError.generationFailed");
  EXPECT_EQ(errorCaseName(ModelError("unavailable")), "ModelError.unavailable");
  EXPECT_EQ(errorCaseName(TimedOut()), "TimedOut");
  EXPECT_EQ(errorCaseName(PlainError()), "PlainError");
  // Errors held in an exception_ptr are named the same way, and a thrown value that is no
  // exception class, here 42, becomes Error.
  EXPECT_EQ(errorCaseName(std::make_exception_ptr(CloudFailed("timeout", nullptr))), "CloudFailed");
  EXPECT_EQ(errorCaseName(std::make_exception_ptr(ModelError("x(1)"))), "ModelError.x");
  EXPECT_EQ(errorCaseName(std::make_exception_ptr(42)), "Error");
}

TEST(StylerEngine, RawValues) {
  EXPECT_EQ(engineRawValue(Engine::onDevice), "ondevice");
  EXPECT_EQ(engineRawValue(Engine::cloud), "cloud");
  EXPECT_EQ(engineFromRawValue("cloud"), Engine::cloud);
  EXPECT_EQ(engineFromRawValue("ondevice"), Engine::onDevice);
  // The lookup is exact: the enumerator's own spelling is not a raw value.
  EXPECT_FALSE(engineFromRawValue("onDevice"));
}
