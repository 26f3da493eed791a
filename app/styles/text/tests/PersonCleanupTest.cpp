/*
 * Compares cleaned replies with the exact text expected, for a style without samples and for one
 * learnt from four messages. Styles are built from plain texts, PersonStyleHabits::init learns the
 * habits from them, and both go into the cleaning call with the body and the addressee. The
 * smaller steps for sign-off lines, address terms and line starts are also called directly, with
 * inputs made by hand.
 */
#include "app/styles/text/PersonCleanup.h"
#include "app/styles/text/PersonOpeners.h"

#include <gtest/gtest.h>

namespace orv::person_cleanup_test {
namespace {

using namespace OnDeviceStyler;

// Adds the texts as export samples in the given order. An empty list gives a style with nothing to
// learn from but its name.
PersonStyle styleOf(const std::string& name, const std::vector<std::string>& texts) {
  PersonStyle style{"6F9619FF-8B86-D011-B42D-00C04FC964FF", name, {}, {}};
  for (const auto& text : texts)
    style.samples.push_back({text, PersonStyle::Sample::Source::export_, {}});
  return style;
}

// Passes "Alex" beside the style's own name, so that the rows can show closings with either name
// being removed.
std::string clean(const std::string& reply, const PersonStyle& style, const std::string& body = "",
                  const std::string& addressee = "") {
  return cleanPersonOutput(reply, style, "Alex", PersonStyleHabits::init(style), body, addressee);
}

TEST(PersonCleanup, Rows) {
  // Without samples, what the rows show does not come from learnt writing habits.
  const PersonStyle sam = styleOf("Sam", {});
  // Several rows come in pairs that mark a limit: quotation marks go when they enclose the whole
  // reply but stay when one merely opens it, and "mate" goes as a form of address but stays in "my
  // mate Jo". A reply made up of a greeting and a sign-off ends up empty.
  struct Case {
    std::string reply, expected;
  } cases[] = {
      {"\u201CSee you at 3\u201D", "See you at 3"},
      {"\"See you at 3\"", "See you at 3"},
      {"\"Only starts with a quote", "\"Only starts with a quote"},
      {"Sure! Here's the message in Sam's style:\n\nSee you at 3", "See you at 3"},
      {"\n\nHere's your message:\n\nRewritten version:\nRunning late", "Running late"},
      {"On my way\n-----\n\n***\nBe there soon", "On my way\n\nBe there soon"},
      {"See you at 3.\nCheers Alex", "See you at 3."},
      {"Running late.\nBest,\nSam", "Running late."},
      {"Yeah mate that works", "Yeah that works"},
      {"Say hi to my mate Jo", "Say hi to my mate Jo"},
      {"Open 9\u20135 daily \u2014 all week", "Open 9, 5 daily, all week"},
      {"Hi Sam!\nCheers,\nAlex", ""},
      {"<dictation>**Running** late</dictation>\r\n", "Running late"},
      {"```\nSure thing! Running late.\n```", "Running late."},
      {"Hey Jo, Jo the van is booked", "The van is booked"},
  };
  // "Jo" is the addressee in every row, which matters for the last one, where the name is said
  // twice. A failed row prints its reply and the loop goes on to the next.
  for (const auto& c : cases)
    EXPECT_EQ(clean(c.reply, sam, "", "Jo"), c.expected) << c.reply;
}

TEST(PersonCleanup, SignOffLinesAndAddressTerms) {
  // Filled in by hand to test one learnt value: "Talk later!" must also match "talk later",
  // without the mark and the capital.
  PersonStyleHabits habits;
  habits.signOff = "Talk later!";
  const std::set<std::string> known{"sam", "alex"};
  // A name after the phrase must be one of the known, lowered names: "cheers sam" counts and
  // "Cheers Jo" does not.
  struct Case {
    std::string line;
    bool expected;
  } cases[] = {
      {"Cheers,", true},    {"cheers sam", true},        {"Thanks, Sam", false},
      {"talk later", true}, {"Kind regards Alex", true}, {"See you", false},
      {"Cheers Jo", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isSignOffLine(c.line, habits, known), c.expected) << c.line;

  // With no terms given as used, "mate" and "buddy" go but the punctuation after them stays. The
  // second line loses its first word, so its new first letter becomes a capital.
  EXPECT_EQ(removeUnusedAddressTerms("Thanks mate, see you buddy!\nmate we're off", {}),
            "Thanks, see you!\nWe're off");
  // "mate" stays here because it occurs in the text passed as the second argument.
  EXPECT_EQ(removeUnusedAddressTerms("Thanks mate", {"cheers mate"}), "Thanks mate");
  // After "our old" or "the" the words are nouns, not forms of address, so nothing but the first
  // letter changes.
  EXPECT_EQ(removeUnusedAddressTerms("our old mate, and the bro", {}), "Our old mate, and the bro");
  EXPECT_EQ(tidyLineStart(" ,, well,, ok"), "Well, ok");
}

// A style learnt from four messages of one person, and whole replies cleaned for it.
TEST(PersonCleanup, WholeReplies) {
  // The samples repeat what is to be learnt: each ends in "Cheers," and "Sam", three open with
  // "Hey", three use "&", and two have the line "Hope you're well!". The thinking face stands
  // beside a question, and the thumbs up has a skin tone that the third row expects to see in the
  // reply. Changing a sample can therefore change several expected texts.
  const PersonStyle sam = styleOf(
      "Sam Hill",
      {"Hey Jo!\nHope you're well!\nRunning a bit late today \U0001F602\nCheers,\nSam",
       "Hey mate!\nHope you're well!\nThe van is booked & the trailer too & the tent\nAny "
       "thoughts? \U0001F914\nCheers,\nSam",
       "Morning!\nCan u grab milk & bread on the way home \U0001F44D\U0001F3FD\nCheers,\nSam",
       "Hey!\nBack in 5 & then we go... just to let you know\nI look forward to hearing your "
       "thoughts\nCheers,\nSam"});
  // `body` is the text the reply was made from. The greeting in the first row's body does not
  // return in the expected text, and neither does the reply's "Hope you're well!", which that body
  // does not contain.
  struct Case {
    std::string reply, body, addressee, expected;
  } cases[] = {
      // The heads-up and the closer in the person's words; the thinking emoji beside thoughts
      // outscores the added one, since the person's rate allows one emoji line here.
      {"Sure! Here's your message:\n\nHey Jo,\n\nHope you're well! I wanted to let you know "
       "that the van is booked and the trailer too. Let me know what you think.\n\nCheers,\nSam",
       "Hey Jo I wanted to let you know the van is booked and the trailer too, let me know what "
       "you think",
       "Jo",
       "Just to let you know the van is booked & the trailer too.\nI look forward to hearing "
       "your thoughts \U0001F914"},
      // The person's form of the emoji, dropped again from a question line since the person
      // puts only the thinking face on questions.
      {"Hi Jo! Can you grab milk and bread on the way home \U0001F44D",
       "Hi Jo can you grab milk and bread on the way home", "Jo",
       "Can you grab milk & bread on the way home?"},
      {"Of course! dont forget the tent \u2014 its going in the van. What do you think?",
       "Don't forget the tent, it's going in the van. What do you think?", "",
       "Don't forget the tent, it's going in the van.\nAny thoughts? \U0001F914"},
      // "Thanks, Sam" is no sign-off line (a comma follows the phrase); the opener's trim takes
      // the first line's full stop.
      {"Hey mate, running late right now. See you at 5.\nThanks, Sam",
       "running late, see you at five", "",
       "Running late right now \U0001F44D\U0001F3FD\nSee you at 5\nThanks, Sam"},
      {"Hi Jo!\nCheers,\nSam", "Hi Jo cheers", "Jo", ""},
  };
  // The habits are learnt again from the same samples for each row, so the rows can be reordered
  // or run alone.
  for (const auto& c : cases)
    EXPECT_EQ(
        cleanPersonOutput(c.reply, sam, "Alex", PersonStyleHabits::init(sam), c.body, c.addressee),
        c.expected)
        << c.reply;
}

} // namespace
} // namespace orv::person_cleanup_test
