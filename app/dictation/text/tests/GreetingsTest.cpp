/*
 * Checks how a dictated email is split into greeting, body, sign-off and name, working from the
 * spoken words rather than from line breaks. parseGreeting is tested first with spans cut from the
 * same text it receives, and its result says both what to print and how many spans it used.
 * emailParts then takes the whole text and an optional user name, which decides whether some
 * endings count as a sign-off.
 */
#include "app/dictation/text/Greetings.h"
#include "app/dictation/text/EmailFrame.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;
using OptString = std::optional<std::string>;

TEST(ParseGreeting, Table) {
  struct Case {
    std::string text;
    OptString line;
    // The number of leading spans the greeting used up, so the body starts at that index. "hi sam
    // and kelly thanks" uses four: hi, sam, and, kelly. It can be smaller than the count of words
    // that look like names: in "hey dave mate" nothing follows "mate", so it stays outside and the
    // count is 2. Rows without a greeting leave it at 0, and it is not compared.
    std::size_t consumed = 0;
  } cases[] = {
      {"hi sam and kelly thanks for the notes", "Hi Sam and Kelly,", 4},
      {"hello, how are you", "Hello,", 1},
      {"hi", std::nullopt},
      {"", std::nullopt},
      {"so hi sam", std::nullopt},
      {"dear hiring manager I am applying", "Dear Hiring Manager,", 3},
      {"dear sir or madam I am writing", "Dear Sir or Madam,", 4},
      {"dear sir", "Dear Sir,", 2}, // an addressee phrase needs nothing after it
      {"hi dr lee the results are in", "Hi Dr Lee,", 3},
      {"hi dr lee", "Hi Dr,", 2}, // a title and name need a span after them; "dr" reads as a name
      {"hi team the build is green", "Hi team,", 2},
      {"kia ora wh\u0101nau see you soon", "Kia ora wh\u0101nau,", 3},
      {"hey dave mate are you around", "Hey Dave mate,", 3},
      {"hey dave mate", "Hey Dave,", 2}, // "mate" needs a span after it
      {"good morning everyone the office is closed", "Good morning everyone,", 3},
      {"g'day sam how's things", "G'day Sam,", 2},
      {"gday sam", "Gday,", 1}, // a name needs a span after it
      {"hi thanks", "Hi,", 1},
      {"hi sam. can you call", "Hi Sam,", 2},
      {"hi. sam can you call", "Hi,", 1}, // a sentence end before the word: no name
      {"hi sam and", "Hi Sam,", 2},       // "and" with no name after it
      {"hi can you call me", "Hi,", 1},
      {"hi o'brien-smith here", "Hi O'brien,", 2}, // a hyphen ends a span
      {"hi sam3 here", "Hi,", 1},                  // a digit is no name
      {"Hello Sam, thanks", "Hello Sam,", 2},
  };
  for (const auto& c : cases) {
    // The spans must come from the very text passed beside them, as their ranges are byte
    // positions in it.
    auto got = parseGreeting(c.text, Span::of(c.text));
    if (!c.line) {
      EXPECT_FALSE(got.has_value()) << c.text;
      continue;
    }
    // Reading through an empty optional is undefined, so a missing greeting has to end the test
    // here.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(got->line, *c.line) << c.text;
    EXPECT_EQ(got->consumed, c.consumed) << c.text;
  }
}

TEST(EmailParts, Table) {
  // The parts stand in the order greeting, body, sign-off, name. The body keeps the speaker's
  // wording and case, and is an empty string, not an absent value, when the greeting takes
  // everything. A sign-off needs at least one body word before it: "hi sam cheers" leaves "cheers"
  // as the body, while "hi sam see you cheers" splits it off.
  struct Case {
    std::string text;
    // "best" alone is too common a word to end an email, so it needs the user's name after it:
    // "fine best Ana" splits for the user "Ana" and stays whole when no user is known. "all the
    // best" needs no name. Part of the name will do, as "Ana" does for "ana b", and a full "ana
    // bell" comes back as "Ana Bell".
    OptString user;
    EmailParts want;
  } cases[] = {
      {"hi sam and kelly thanks for the notes cheers Ana",
       "Ana",
       {"Hi Sam and Kelly,", "thanks for the notes", "Cheers", "Ana"}},
      {"the plan is fine talk soon",
       std::nullopt,
       {std::nullopt, "the plan is fine", "Talk soon", std::nullopt}},
      {"the plan is fine all the best",
       std::nullopt,
       {std::nullopt, "the plan is fine", "All the best", std::nullopt}},
      {"the plan is fine best",
       std::nullopt,
       {std::nullopt, "the plan is fine best", std::nullopt, std::nullopt}},
      {"the plan is fine best Ana", "Ana", {std::nullopt, "the plan is fine", "Best", "Ana"}},
      {"the plan is fine best Ana",
       std::nullopt,
       {std::nullopt, "the plan is fine best Ana", std::nullopt, std::nullopt}},
      {"can you check the draft thanks so much for that",
       "Ana",
       {std::nullopt, "can you check the draft thanks so much for that", std::nullopt,
        std::nullopt}},
      {"can you check the draft thanks so much for that",
       std::nullopt,
       {std::nullopt, "can you check the draft thanks so much for that", std::nullopt,
        std::nullopt}},
      {"can you check the draft thanks so much Ana",
       "ana b",
       {std::nullopt, "can you check the draft", "Thanks so much", "Ana"}},
      {"can you check the draft cheers ana bell",
       "Ana Bell",
       {std::nullopt, "can you check the draft", "Cheers", "Ana Bell"}},
      {"hi thanks", std::nullopt, {"Hi,", "thanks", std::nullopt, std::nullopt}},
      {"thanks", std::nullopt, {std::nullopt, "thanks", std::nullopt, std::nullopt}},
      {"hi sam, the deck is attached. Kind regards,",
       std::nullopt,
       {"Hi Sam,", "the deck is attached.", "Kind regards", std::nullopt}},
      {"hi sam take care", std::nullopt, {"Hi Sam,", "take care", std::nullopt, std::nullopt}},
      // The sign-off needs a body word before it.
      {"hi sam cheers", std::nullopt, {"Hi Sam,", "cheers", std::nullopt, std::nullopt}},
      {"hi sam see you cheers", std::nullopt, {"Hi Sam,", "see you", "Cheers", std::nullopt}},
      {"", std::nullopt, {std::nullopt, "", std::nullopt, std::nullopt}},
      {"dear hiring manager",
       std::nullopt,
       {"Dear Hiring Manager,", "", std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(emailParts(c.text, c.user), c.want) << c.text;
}
