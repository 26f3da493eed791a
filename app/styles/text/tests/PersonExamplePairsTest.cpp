// The Said/Typed pairs made from a person's samples: the spoken form of a typed text and the
// pairs of bodies and paragraphs with their openers.
#include "app/styles/text/PersonStyleHabits.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Pair = PersonStyleHabits::ExamplePair;

TEST(PersonExamplePairs, SpokenForm) {
  struct Case {
    std::string typed, said;
  } cases[] = {
      // The emoji goes, the stock opener goes whole, the stock closer is said plainly, trailing
      // "." and "!" go and the lines run together (the inner "!" stays).
      {"Hi! I just wanted to let you know that the report is done \U0001F600.\nI look forward to "
       "hearing from you!",
       "hi! the report is done, let me know"},
      // A pause becomes a comma, then goes as trailing punctuation; "I'm" keeps its capital.
      {"I'm on my way...\nBe there soon", "I'm on my way, be there soon"},
      {"I\u2019ll be late\u2026\nSorry", "I\u2019ll be late, sorry"},
      {"Tea & cake&biscuits", "tea and cake and biscuits"},
      {"Ready?\nYes", "ready? yes"},
      {"Hope you're well! Just a quick one: kindly send it at your earliest convenience",
       "send it soon"},
      {"I've now booked it as we speak. Any thoughts on Friday? Please do let me know",
       "I've booked it right now. what do you think about Friday? let me know"},
      // A variation selector on its own (here at the very start) goes like an emoji.
      {"\uFE0FI look forward to getting your thoughts \u2764\uFE0F", "let me know what you think"},
      {"  Done  ,,  \n\n ok!!", "done, ok"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PersonStyleHabits::spokenForm(c.typed), c.said) << c.typed;
}

TEST(PersonExamplePairs, OpenersCycleAcrossThePairsOfOneCall) {
  const PersonStyleHabits none;
  EXPECT_EQ(PersonStyleHabits::examplePairs({"Running late again", "The van is booked"}, none, {}),
            (std::vector<Pair>{{"hey mate, running late again", "Running late again"},
                               {"so the van is booked", "The van is booked"}}));

  // A body of two paragraphs gives each paragraph, then the whole body.
  EXPECT_EQ(PersonStyleHabits::examplePairs({"Line one is here.\n\nLine two is here."}, none, {}),
            (std::vector<Pair>{{"hey mate, line one is here", "Line one is here."},
                               {"so line two is here", "Line two is here."},
                               {"yeah so line one is here, line two is here",
                                "Line one is here.\n\nLine two is here."}}));

  const auto six = PersonStyleHabits::examplePairs({"First message here", "Second message here",
                                                    "Third message here", "Fourth message here",
                                                    "Fifth message here", "Sixth message here"},
                                                   none, {});
  ASSERT_EQ(six.size(), 6u);
  EXPECT_EQ(six[3].said, "fourth message here");
  EXPECT_EQ(six[4].said, "um fifth message here");
  EXPECT_EQ(six[5].said, "hey mate, sixth message here");
}

TEST(PersonExamplePairs, ShortBodiesAndTheSamplesFrameGiveNoPair) {
  PersonStyleHabits habits;
  habits.signOff = "Cheers";
  struct Case {
    std::string text;
    std::vector<Pair> pairs;
  } cases[] = {
      {"Eleven char", {}},                                            // 11 characters
      {"Twelve chars", {{"hey mate, twelve chars", "Twelve chars"}}}, // 12
      {"Ok!!!!!!!!!!! \U0001F600", {}}, // its spoken form "ok" is under 8 characters
      // The greeting, the sign-off and the name are not part of the body.
      {"Hey Jo!\nThe van is booked\nCheers\nSam",
       {{"hey mate, the van is booked", "The van is booked"}}},
      // A short paragraph gives no pair of its own; the whole body still does.
      {"Yes.\n\nThe van is booked for Friday",
       {{"hey mate, the van is booked for Friday", "The van is booked for Friday"},
        {"so yes, the van is booked for Friday", "Yes.\n\nThe van is booked for Friday"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PersonStyleHabits::examplePairs({c.text}, habits, {"sam"}), c.pairs) << c.text;
}

} // namespace
} // namespace orv
