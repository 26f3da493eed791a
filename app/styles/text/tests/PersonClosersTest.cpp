/*
 * Pins how a person's habits shape the closing words and the emoji of a text. Closers are drawn
 * from the person's sample texts, while emoji choices come from a PersonStyleHabits that the tests
 * fill in and change between expectations, so a later expectation depends on the assignments above
 * it. Capping works on text that already has emoji, and it also settles whether a full stop may
 * stand before one.
 */
#include "app/styles/text/PersonClosers.h"

#include <gtest/gtest.h>

namespace orv::person_closers_test {
namespace {

using namespace OnDeviceStyler;
using Texts = std::vector<std::string>;

// With a matching sample, "let me know what you think!" is cut from the end, the comma before it
// becomes a full stop and the person's closer takes a line of its own. Near matches such as "let
// me know your thoughts" stay, and an empty sample list changes nothing.
TEST(PersonClosers, OwnClosers) {
  const Texts thoughts = {"Draft attached.\nI look forward to hearing your thoughts"};
  PersonStyleHabits habits;
  struct Case {
    std::string text;
    Texts samples;
    // Copied into blankLineBetween: false puts one newline before the new closer, true puts two. A
    // text that is nothing but the closer gets no break at all.
    bool blank;
    std::string expected;
  } cases[] = {
      {"Here's the plan, let me know what you think!", thoughts, false,
       "Here's the plan.\nI look forward to hearing your thoughts"},
      {"Here's the plan, let me know what you think! 😊", thoughts, true,
       "Here's the plan. 😊\n\nI look forward to hearing your thoughts"},
      {"Plan, let me know your thoughts", thoughts, false, "Plan, let me know your thoughts"},
      {"So let me know what you think", thoughts, false, "I look forward to hearing your thoughts"},
      {"Here's the plan, let me know what you think!",
       {"Looking forward to your thoughts"},
       false,
       "Here's the plan, let me know what you think!"},
      {"So what do you think? 🙂", {"any thoughts on it?"}, false, "Any thoughts? 🙂"},
      {"I wanted to let you know that the van is booked",
       {"Just to let you know, it's on"},
       false,
       "Just to let you know the van is booked"},
      {"We're on the road right now $1",
       {"He's driving as we speak"},
       false,
       "We're on the road as we speak $1"},
      {"Let me know what you think", {}, false, "Let me know what you think"},
  };
  for (const auto& c : cases) {
    habits.blankLineBetween = c.blank;
    EXPECT_EQ(useOwnClosers(c.text, c.samples, habits), c.expected) << c.text;
  }
}

TEST(PersonClosers, AddingAndPlacingEmoji) {
  PersonStyleHabits habits;
  habits.emojis = {"🤔", "😊"};
  habits.lineEndEmojis = {"😊"};
  // The last line mentions thoughts, so it takes the thinking emoji, while the plain line takes
  // the one from lineEndEmojis.
  EXPECT_EQ(addPersonEmoji("The plan is attached here\nAny thoughts on it", habits, false),
            "The plan is attached here 😊\nAny thoughts on it 🤔");
  // A question gets the thinking emoji only when the person puts it on questions.
  EXPECT_EQ(addPersonEmoji("The plan is attached here\nCan you check?", habits, true),
            "The plan is attached here 😊\nCan you check? 🤔");
  EXPECT_EQ(addPersonEmoji("The plan is attached here\nCan you check?", habits, false),
            "The plan is attached here 😊\nCan you check?");
  // One emoji anywhere in the text is enough to stop more being added.
  EXPECT_EQ(addPersonEmoji("Already 🎉 done", habits, false), "Already 🎉 done");
  EXPECT_EQ(addPersonEmoji("Short one\nTiny", habits, false), "Short one\nTiny");
  EXPECT_EQ(addPersonEmoji("Anything", PersonStyleHabits{}, false), "Anything");

  // A thinking emoji beside neither a question nor thoughts becomes the line-end emoji.
  EXPECT_EQ(placeThinkingEmojis("Booked it 🤔\nYour thoughts 🤔\nCan you come? 😊 🤔",
                                habits, {"😊"}),
            "Booked it 😊\nYour thoughts 🤔\nCan you come? 😊");
  PersonStyleHabits none;
  none.emojis = {"🤔"};
  // With no line-end emoji to swap in, the misplaced thinking emoji is removed together with the
  // spaces around it.
  EXPECT_EQ(placeThinkingEmojis("Booked it 🤔 ", none, {}), "Booked it");
  EXPECT_EQ(placeThinkingEmojis("Can you come? 🤔", none, {"🤔"}), "Can you come? 🤔");
}

TEST(PersonClosers, CappingEmojiLines) {
  std::string tenLines;
  for (int i = 0; i < 10; ++i)
    tenLines += (i ? "\n" : "") + std::string("Line ") + std::to_string(i) + (i < 3 ? " 😊" : "");
  PersonStyleHabits habits;
  habits.stopBeforeEmoji = true;
  habits.bodyEmojisPerLine = 0.15; // 1.5 rounds to 2: the later two of equal scores stay
  EXPECT_EQ(capEmojiLines(tenLines, habits),
            "Line 0\nLine 1 😊\nLine 2 😊\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8\nLine 9");
  habits.bodyEmojisPerLine = 0.04; // 0.4 counts as 1
  EXPECT_EQ(capEmojiLines(tenLines, habits),
            "Line 0\nLine 1\nLine 2 😊\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8\nLine 9");

  // Scores: a question with a thinking emoji and a line that ends in an emoji win.
  habits.bodyEmojisPerLine = 0;
  // A rate of 0 still leaves one emoji in the text, here the one on the question.
  EXPECT_EQ(capEmojiLines("Ask? 🤔\nDone here 😊\nNice ❤️", habits),
            "Ask? 🤔\nDone here\nNice");
  EXPECT_EQ(capEmojiLines("Ask? x 😊\nDone 😊 here\nMy thoughts 😊", habits),
            "Ask? x\nDone 😊 here\nMy thoughts");

  habits.stopBeforeEmoji = false;
  // With stopBeforeEmoji off, a single full stop before the emoji goes, but the two dots of
  // "Wait.." are kept.
  EXPECT_EQ(capEmojiLines("Great. 😊", habits), "Great 😊");
  EXPECT_EQ(capEmojiLines("Wait.. 😊", habits), "Wait.. 😊");
  // Exclamation marks stay, and emoji that touch are set apart by a space.
  EXPECT_EQ(dropStopBeforeEmoji("Done! 🎉😊"), "Done! 🎉 😊");
  EXPECT_EQ(dropStopBeforeEmoji("No emoji."), "No emoji.");
}

} // namespace
} // namespace orv::person_closers_test
