/*
 * Checks how a dictated message is taken apart: who it greets, and what is left as its body once
 * the wrapping is gone. The addressee found first is an input to the body, which drops fillers,
 * greeting, repeated name, small talk and closer. The single steps are then tested on their own,
 * so a failure in the body table can be traced to one of them.
 */
#include "app/styles/text/PersonOpeners.h"

#include <gtest/gtest.h>

namespace orv::person_openers_test {
namespace {

using namespace OnDeviceStyler;

// An opening line in the habits is what makes the body drop dictated small talk; default habits
// leave it in.
PersonStyleHabits withOpeningLine() {
  PersonStyleHabits habits;
  habits.openingLine = "Hope you're well!";
  return habits;
}

// A name must follow a greeting, start with a capital and hold no digits. Group words such as
// "everyone" and "team" are not names, and fillers before the greeting are skipped.
TEST(PersonOpeners, Addressee) {
  struct Case {
    std::string dictated;
    std::optional<std::string> addressee;
  } cases[] = {
      {"Um, yeah, hey Sam, how are you going? Can we move lunch to Friday? Cheers mate", "Sam"},
      {"Hey Sam, can you send it", "Sam"},
      {"hey sam, can you", std::nullopt}, // lower case
      {"Hi everyone", std::nullopt},
      {"Morning team", std::nullopt},
      {"Hey Jo, Jo can you call me", "Jo"},
      {"Hi Jo", "Jo"},
      {"Hello Mary-Jane! Lunch?", "Mary-Jane"},
      {"Hi R2D2, ready?", std::nullopt}, // digits are no name
      {"Can you call Sam", std::nullopt},
      {"Hey!", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(personAddressee(c.dictated), c.addressee) << c.dictated;
}

// In the first row the fillers, "hey Sam", the small talk and "Cheers mate" all go, leaving one
// question. A final full stop is trimmed but a question mark stays. "Morning meeting" shows that a
// greeting word can belong to the content, and a message of only fillers or a greeting gives an
// empty body.
TEST(PersonOpeners, Body) {
  struct Case {
    std::string dictated, addressee;
    bool openingLine;
    std::string body;
  } cases[] = {
      {"Um, yeah, hey Sam, how are you going? Can we move lunch to Friday? Cheers mate", "Sam",
       true, "Can we move lunch to Friday?"},
      {"Um, yeah, hey Sam, how are you going? Can we move lunch to Friday? Cheers mate", "Sam",
       false, "How are you going? Can we move lunch to Friday?"},
      {"So the meeting is at three", "", false, "The meeting is at three"},
      {"Hey Jo, Jo can you call me", "Jo", false, "Can you call me"},
      {"Hi Jo", "Jo", false, ""},
      {"Um, yeah, ok", "", false, ""},
      {"Morning meeting moved to three", "", false, "Morning meeting moved to three"},
      {"Hey mate, the van is booked. Talk soon!", "", false, "The van is booked"},
      {"  hi there, how's it going? 😀 all sorted.\n", "", true, "All sorted"},
      // A closer after a long run of separators goes; without one the run stays inside.
      {"The van is booked." + std::string(2000, '\n') + "Cheers!", "", false, "The van is booked"},
      {"The van," + std::string(2000, '\n') + "is booked", "", false,
       "The van," + std::string(2000, '\n') + "is booked"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(personBody(c.dictated, c.addressee,
                         c.openingLine ? withOpeningLine() : PersonStyleHabits{}),
              c.body)
        << c.dictated;
}

TEST(PersonOpeners, Steps) {
  // The removed word's closing mark is put back, then trimmed with the rest.
  EXPECT_EQ(stripGreetingOpener("Hey Sam, can you", "Sam"), "Can you");
  EXPECT_EQ(stripGreetingOpener("Hi, quick one", ""), "Quick one");
  EXPECT_EQ(stripGreetingOpener("Good morning, how are you", ""), "How are you");
  EXPECT_EQ(stripGreetingOpener("Hello how are things", ""), "How are things");
  // The whole text is the greeting, so nothing is left to capitalise.
  EXPECT_EQ(stripGreetingOpener("Hey there", ""), "");
  EXPECT_EQ(stripGreetingOpener("Yes please", ""), "Yes please");

  // The name is compared without regard to case, but as a whole word, so "Jo" does not match "Jon"
  // below.
  EXPECT_EQ(stripLeadingName("Jo, can you call", "jo"), "Can you call");
  EXPECT_EQ(stripLeadingName("Jo thanks", "Jo"), "Jo thanks"); // under 3 words
  EXPECT_EQ(stripLeadingName("Jon can you call", "Jo"), "Jon can you call");

  // The "mate", the question mark and the emoji after the phrase go along with it.
  EXPECT_EQ(stripSmallTalk("How's it going mate? 😀 see you at 5"), "See you at 5");
  EXPECT_EQ(stripSmallTalk("hope you are well"), "");
  // Asking after someone else is content, so it is kept.
  EXPECT_EQ(stripSmallTalk("How are the kids"), "How are the kids");

  // "é" takes two bytes in UTF-8, so changing the first byte alone would not do.
  EXPECT_EQ(capitaliseFirst("émile"), "Émile");
  EXPECT_EQ(capitaliseFirst("1 thing"), "1 thing");
  EXPECT_EQ(capitaliseFirst(""), "");
  // Sizes again stand in for the lists' contents, so a swapped word would pass unnoticed here.
  EXPECT_EQ(addresseeStopWords().size(), 28u);
  EXPECT_EQ(addressWords().size(), 6u);
}

} // namespace
} // namespace orv::person_openers_test
