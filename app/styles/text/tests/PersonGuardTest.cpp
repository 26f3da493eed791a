// The checks of a person-style rewrite: copied passages, lost content, lost and added numbers,
// names brought in from the examples, and the order they run in.
#include "app/styles/text/PersonGuard.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace OnDeviceStyler;

// The rewrite may use a part of this name even when an example holds it too: "Sam" passes although
// one row's example says "Sam and Alex say hi".
const PersonStyle samHill{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "Sam Hill", {}, {}};

// Each row runs the whole guard, so a row aimed at one check must also pass the checks that come
// before it. The row "the first failure wins" both copies the example and adds a 9 that was not
// said, and the copied passage is what gets reported.
TEST(PersonGuard, Rows) {
  // Twelve words long, so that rows can share runs of different lengths with it. A run of eleven
  // fails despite changed case and commas, a run of seven passes, and a longer run passes when the
  // body holds the same words.
  const std::string pint = "We should totally grab a pint at the Crown on Friday night";
  struct Case {
    const char* name;
    // The take is what was said. Numbers are compared by count for losses, so two 3s said and one
    // written is a loss, but one said and two written adds nothing new. "three" and "3" are the
    // same number.
    std::string take, rewrite;
    std::vector<std::string> examples;
    // Content is measured against this when it is present and against the take when it is nullopt,
    // so greetings and small talk outside the body may vanish without counting as lost.
    std::optional<std::string> body;
    // nullopt means that the rewrite passes. For lost content, keeping 3 of 5 stems (60%) passes
    // and keeping 2 of 5 (40%) fails, while a source with a single stem is too small to judge.
    std::optional<std::string> reason;
  } cases[] = {
      {"a copied run, in other case and punctuation",
       "um so lets go out friday",
       "WE SHOULD totally grab, a pint at the crown on friday! Lets go out",
       {pint},
       "lets go out friday",
       copiedSampleReason},
      {"the same 8 words in the example, the body and the rewrite",
       "we should totally grab a pint at the Crown",
       "We should totally grab a pint at the Crown.",
       {pint},
       "we should totally grab a pint at the Crown",
       std::nullopt},
      {"7 words of an example",
       "grab a pint at the Crown",
       "We should totally grab a pint at",
       {pint},
       std::nullopt,
       std::nullopt},
      {"all content words are stop words",
       "just think about that really, would have been good",
       "Okay.",
       {},
       std::nullopt,
       std::nullopt},
      {"one content stem only", "plans plan", "Sure.", {}, std::nullopt, std::nullopt},
      {"5 stems, 3 survive",
       "garden fence needs paint tomorrow",
       "Garden fence needs work.",
       {},
       std::nullopt,
       std::nullopt},
      {"5 stems, 2 survive",
       "garden fence needs paint tomorrow",
       "Garden fence, sure.",
       {},
       std::nullopt,
       lostContentReason},
      // Measured against the take, half of its content would be lost.
      {"the source is the body when present",
       "morning Sam, hope the kids are great. garden fence needs paint",
       "Garden fence needs paint.",
       {},
       "garden fence needs paint",
       std::nullopt},
      {"3 and 3 said, 3 written",
       "book 3 rooms and 3 cars",
       "Book 3 rooms and cars.",
       {},
       std::nullopt,
       lostNumberReason},
      {"3 said, 3 and 3 written",
       "book 3 rooms",
       "Book 3 rooms, 3 rooms.",
       {},
       std::nullopt,
       std::nullopt},
      {"a number word and its digits",
       "book three rooms",
       "Book 3 rooms.",
       {},
       std::nullopt,
       std::nullopt},
      {"no number said, 10 written",
       "book the rooms",
       "Book the 10 rooms.",
       {},
       std::nullopt,
       addedNumberReason},
      {"a name of the example and the take",
       "tell Marcus the dinner is tonight",
       "Tell Marcus the dinner is tonight.",
       {"Say hi to Marcus for me"},
       std::nullopt,
       std::nullopt},
      {"the person's and the speaker's own names",
       "tell him the dinner is tonight",
       "Tell him the dinner is tonight, Sam. From Alex",
       {"Sam and Alex say hi"},
       std::nullopt,
       std::nullopt},
      {"a name only an example holds",
       "tell him the dinner is tonight",
       "Tell Marcus the dinner is tonight.",
       {"Say hi to Marcus for me"},
       std::nullopt,
       sampleNameReason},
      {"a new name no example holds",
       "tell him the dinner is tonight",
       "Tell Priya the dinner is tonight.",
       {"Say hi to Marcus for me"},
       std::nullopt,
       std::nullopt},
      {"the first failure wins",
       "lets go out friday",
       "We should totally grab a pint at the Crown on Friday night at 9, lets go out",
       {pint},
       std::nullopt,
       copiedSampleReason},
      {"empty texts", "", "", {""}, std::nullopt, std::nullopt},
  };
  // The speaker's name is the same for every row, which is why "From Alex" is accepted where
  // "Marcus", known only from an example, is not.
  for (const auto& c : cases)
    EXPECT_EQ(personGuard(c.take, c.rewrite, samHill, "Alex", c.examples, c.body), c.reason)
        << c.name;
}

// A stem survives when it equals a word of the rewrite or when one of the two begins with the
// other. The shared beginning must be long enough: "plan" links "plan" and "planner", but the
// three letters of "car" do not save "cart". An empty rewrite saves nothing.
TEST(PersonGuard, StemsSurviveThroughLongerAndShorterForms) {
  struct Case {
    std::string stem;
    std::unordered_set<std::string> rewrite;
    bool survives;
  } cases[] = {
      {"plan", {"planner"}, true},
      {"planner", {"plan"}, true},
      {"cart", {"car"}, false},
      {"cart", {"cart"}, true},
      {"cart", {}, false},
      {"plan", {"the", "pla"}, false},
      {"garden", {"a", "gardening"}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stemSurvives(c.stem, c.rewrite), c.survives) << c.stem;
  // Stop words do not count as content, so a rewrite may drop "reckon" freely. "garden" has to
  // stay off the list because the five-stem rows count it.
  EXPECT_TRUE(contentStopWords().count("reckon"));
  EXPECT_FALSE(contentStopWords().count("garden"));
}

} // namespace
} // namespace orv
