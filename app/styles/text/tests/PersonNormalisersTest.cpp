/*
 * Checks the passes that bring a rewritten reply back in line with the person's samples, habits or
 * dictated body. Text-speak and ampersands are judged against the samples, emoji against the
 * habits, and apostrophes, clause commas and opening acknowledgements against the body. Each pass
 * is a function of its arguments, so the tests can run in any order; within a test, changes to the
 * habits carry over to the expectations that follow.
 */
#include "app/styles/text/PersonNormalisers.h"

#include <gtest/gtest.h>

namespace orv::person_normalisers_test {
namespace {

using namespace OnDeviceStyler;
using Texts = std::vector<std::string>;

// Only whole words expand, so "menu" and "plsx" stay. A leading capital carries over ("Pls" gives
// "Please"), all capitals are left alone, and the kind of apostrophe in "u’ve" is kept.
TEST(PersonNormalisers, ExpandTextSpeak) {
  // Holds none of the short forms, so nothing in the reply is protected from expansion.
  const Texts plain = {"See you soon", "Thanks for that"};
  struct Case {
    std::string reply, expected;
  } cases[] = {
      {"u're late and U'll see", "you're late and You'll see"},
      {"u\u2019ve got it, u d say", "you\u2019ve got it, you d say"},
      {"can u bring ur laptop? Ur call", "can you bring your laptop? Your call"},
      {"pls and Pls but PLS stays", "please and Please but PLS stays"},
      {"plsx pls' thx tmrw Tmrw", "plsx pls' thanks tomorrow Tomorrow"},
      {"menu you'", "menu you'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(expandTextSpeak(c.reply, plain), c.expected) << c.reply;
  // A person who writes "u" (or "u're") keeps every u.
  EXPECT_EQ(expandTextSpeak("u're late, can u come", {"can u call"}), "u're late, can u come");
  // "u're" in a sample keeps "u're"; a lone u still goes unless the samples have one.
  EXPECT_EQ(expandTextSpeak("u're late, can u come", {"u're kidding"}), "u're late, can you come");
  // Only the forms the person uses stay short.
  EXPECT_EQ(expandTextSpeak("thx, see u tmrw", {"thx!"}), "thx, see you tomorrow");
}

// The body shows which contractions were meant, and the reply's own letter case is kept: "DONT"
// becomes "DON'T". Bare forms that are words themselves, such as "its", "well" and "were", are
// never changed on that evidence. A curly apostrophe in the body still gives a straight one.
TEST(PersonNormalisers, RestoreApostrophes) {
  struct Case {
    std::string reply, body, expected;
  } cases[] = {
      {"dont worry. Dont! DONT", "I don't know", "don't worry. Don't! DON'T"},
      {"its going well but its owner", "it's fine", "it's going well but its owner"},
      {"well done, were late", "we'll see, we're off", "well done, were late"},
      {"Im here", "I'm here", "Im here"}, // under three letters bare
      {"youre right, theyre wrong", "you\u2019re and they're", "you're right, they're wrong"},
      {"cannot", "can't", "cannot"},
      {"no apostrophes here", "nothing at all", "no apostrophes here"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(restoreApostrophes(c.reply, c.body), c.expected) << c.reply;
}

// An opening acknowledgement goes only when the body does not begin with it too, whatever spaces
// or marks surround it there. It must be closed by a mark, so "Sure you can" stays; what follows
// gets a capital, and a line of nothing else becomes empty.
TEST(PersonNormalisers, StripAcknowledgement) {
  struct Case {
    std::string line, body, expected;
  } cases[] = {
      {"Sure thing! See you at 5", "see you at five", "See you at 5"},
      {"Sure thing! See you at 5", "  Sure thing, see you at five", "Sure thing! See you at 5"},
      {"Sure you can", "", "Sure you can"},
      {"No worries.", "", ""},
      {"OK, the van is booked", "", "The van is booked"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stripAcknowledgement(c.line, c.body), c.expected) << c.line;
}

TEST(PersonNormalisers, FilterEmojis) {
  PersonStyleHabits habits;
  habits.emojis = {"😊"};
  // The space beside a dropped emoji goes with it, so no double space or trailing space is left.
  EXPECT_EQ(filterEmojis("Great 👍 thanks 😊", habits), "Great thanks 😊");
  EXPECT_EQ(filterEmojis("Done 👍 \nNext 🎉", habits), "Done\nNext");
  habits.emojiVariants = {{"👍", "👍🏽"}};
  // A variant entry also allows its base emoji, although emojis does not list it, and any skin
  // tone is turned into the person's own.
  EXPECT_EQ(filterEmojis("Great 👍 thanks 👍🏿", habits), "Great 👍🏽 thanks 👍🏽");
  EXPECT_EQ(filterEmojis("Love it ❤️", PersonStyleHabits{}), "Love it");
}

// A and N in the rows are one more than the number of " & " and " and " in the samples, and the
// ampersand wins when A > 2N. For "a & b" that is 2 > 2, which fails.
TEST(PersonNormalisers, PrefersAmpersand) {
  PersonStyleHabits habits;
  habits.usesAmpersand = true;
  struct Case {
    std::string samples;
    bool expected;
  } cases[] = {
      {"a & b & c & d & e and f", true}, // A 5, N 2: 5 > 4
      {"a & b & c & d and e", false},    // A 4, N 2: 4 > 4 fails
      {"a & b & c", true},               // A 3, N 1
      {"a & b", false},                  // one " & " never
  };
  for (const auto& c : cases)
    EXPECT_EQ(prefersAmpersand(habits, {c.samples}), c.expected) << c.samples;
  // With the habit off, even samples that passed above do not count.
  habits.usesAmpersand = false;
  EXPECT_FALSE(prefersAmpersand(habits, {"a & b & c"}));
}

// Where the body ended a sentence and the reply ran on, a comma goes back in, before a joining
// "and" or "&" if there is one. The next word must be able to start a clause, so "thanks again"
// gets none, and an existing comma is not doubled.
TEST(PersonNormalisers, RestoreClauseCommas) {
  struct Case {
    std::string reply, body, expected;
  } cases[] = {
      {"Sounds good I can come tomorrow", "Sounds good. I can come tomorrow",
       "Sounds good, I can come tomorrow"},
      {"I'll be there and can you bring the plans", "I'll be there. Can you bring the plans",
       "I'll be there, and can you bring the plans"},
      {"See you thanks again", "See you. Thanks again", "See you thanks again"},
      {"Done & we are set", "Done! and we are set", "Done, & we are set"},
      {"Great, I can come", "Great. I can come", "Great, I can come"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(restoreClauseCommas(c.reply, c.body), c.expected) << c.reply;
}

TEST(PersonNormalisers, Lists) {
  // These sizes pin the word lists: adding or removing an entry fails here until the number is
  // changed too.
  EXPECT_EQ(textSpeakPairs().size(), 5u);
  EXPECT_EQ(contractionExclusions().size(), 13u);
  EXPECT_EQ(clauseStartWords().size(), 21u);
}

} // namespace
} // namespace orv::person_normalisers_test
