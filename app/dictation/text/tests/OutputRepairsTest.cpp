/*
 * Pins down the small repairs made to a model's answer: names and emails are put together, list
 * items are cleaned and thinned out, and meeting actions are checked against what was spoken. The
 * later tables build on each other: a clause is first matched to a task, then a detail is looked
 * for in that clause, and the tidying of a whole action shows both effects together. The functions
 * get all their input as arguments, so each row stands alone.
 */
#include "app/dictation/text/OutputRepairs.h"
#include "app/dictation/text/MeetingActionTidy.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;
using OptString = std::optional<std::string>;
using Strings = std::vector<std::string>;

// Takes the first word between blanks and raises its first letter only, so "mcDonald" becomes
// "McDonald" with its inner capital kept. Line breaks count as blanks, and "é" shows that the
// change is not limited to ASCII. A blank name counts as no name.
TEST(SignatureName, Table) {
  struct Case {
    OptString name, want;
  } cases[] = {
      {std::nullopt, std::nullopt}, {"ana b", "Ana"},   {"mcDonald", "McDonald"},
      {"   ", std::nullopt},        {"", std::nullopt}, {"\t ana\nb", "Ana"},
      {"\u00e9lise", "\u00c9lise"},
  };
  // The fallback text is needed for the row without a name, where there is no string to print.
  for (const auto& c : cases)
    EXPECT_EQ(signatureName(c.name), c.want) << c.name.value_or("(none)");
}

// Blocks are trimmed and joined by one blank line, and a block that is blank leaves no gap:
// greeting plus "Cheers" gives "Hi Sam,\n\nCheers,". A sign-off gets its comma here. The name in
// the parts wins over the user's, so "Ana Bell" stays although the user is "Sam". With a user but
// no sign-off, "Cheers," and the user's first name are added; with neither, the body ends the
// mail.
TEST(AssembleEmail, Table) {
  struct Case {
    EmailParts parts;
    std::string body;
    OptString user;
    std::string want;
  } cases[] = {
      {{"Hi Sam,", "", std::nullopt, std::nullopt},
       "The plan works.",
       "ana b",
       "Hi Sam,\n\nThe plan works.\n\nCheers,\nAna"},
      {{"Hi Sam,", "", std::nullopt, std::nullopt},
       "The plan works.",
       std::nullopt,
       "Hi Sam,\n\nThe plan works."},
      {{std::nullopt, "", "Thanks", std::nullopt},
       "The plan works.",
       std::nullopt,
       "The plan works.\n\nThanks,"},
      {{"Hi Sam,", "", "Cheers", std::nullopt}, " \n ", std::nullopt, "Hi Sam,\n\nCheers,"},
      {{std::nullopt, "", "Kind regards", std::nullopt},
       "Body",
       std::nullopt,
       "Body\n\nKind regards,"},
      {{std::nullopt, "", "Cheers", "Ana Bell"}, "\n Body \n", "Sam", "Body\n\nCheers,\nAna Bell"},
      {{std::nullopt, "", std::nullopt, std::nullopt}, "", std::nullopt, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(assembleEmail(c.parts, c.body, c.user), c.want) << c.body;
}

// Removes dictation tags whatever their case or inner blanks, then a leading marker and the
// trailing run of blanks and punctuation, so "-> next step.," becomes "next step". A hyphen
// followed by an asterisk goes as a whole, but after a bullet sign the hyphen stays. Text made of
// tags alone comes out empty, which callers must be ready for.
TEST(CleanItem, Table) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"- Call Dave.", "Call Dave"},
      {"\u2022 pick up the permit;;", "pick up the permit"},
      {"<dictation></dictation>", ""},
      {"  < Dictation >Book the van</dictation>\n", "Book the van"},
      {"- * x", "x"},
      {"\u2022 - x", "- x"},
      {"-> next step.,", "next step"},
      {"->x", "x"},
      {"Ends with space. \t", "Ends with space"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanItem(c.text), c.want) << c.text;
}

// The earlier item survives and the order is kept. Word order does not matter, so "Send the plans
// to Sam" falls to "Sam to send the plans". An item that adds real detail is no duplicate: "Call
// Sam about the plans on Monday" stays beside "Call Sam". Items made only of small words, such as
// "do it", must not swallow or be swallowed by "Book the venue", whichever comes first.
TEST(DropNearDuplicates, Table) {
  struct Case {
    Strings items, want;
  } cases[] = {
      {{"Agreed on $500", "We agreed on $500", "Budget is $500"},
       {"Agreed on $500", "Budget is $500"}},
      {{"do it", "get it done"}, {"do it"}},
      {{"Call Sam", "Call Sam about the plans on Monday"},
       {"Call Sam", "Call Sam about the plans on Monday"}},
      {{"Sam to send the plans", "Send the plans to Sam"}, {"Sam to send the plans"}},
      {{"do it", "Book the venue"}, {"do it", "Book the venue"}},
      {{"Book the venue", "do it"}, {"Book the venue", "do it"}},
      {{}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dropNearDuplicates(c.items), c.want);
}

// Lowers the first letter only where the rest of the word shows an ordinary sentence capital. "I",
// "PR" and "McKenzie" stay as they are, and so does a word found in the names.
TEST(LowerLeadingCapital, Table) {
  struct Case {
    std::string text;
    // Keys are in lower case: "sam" is what protects "Sam". Without its key even "Monday" is
    // lowered.
    std::unordered_set<std::string> names;
    std::string want;
  } cases[] = {
      {"Send the plans", {}, "send the plans"},
      {"Sam to call", {"sam"}, "Sam to call"},
      {"Sam to call", {}, "sam to call"},
      {"I will call", {}, "I will call"},
      {"PR is ready", {}, "PR is ready"},
      {"McKenzie calls", {}, "McKenzie calls"},
      {"Monday works", {}, "monday works"},
      {"Monday works", {"monday"}, "Monday works"},
      {"send it", {}, "send it"},
      {"", {}, ""},
      {"3 things", {}, "3 things"},
      {"\u00c9mile calls", {}, "\u00e9mile calls"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lowerLeadingCapital(c.text, c.names), c.want) << c.text;
}

// Picks the clause that shares the most stems with the text, so "book venue" finds "Kelly books
// the venue on Friday" despite the other verb form. Having no clauses is the one case here that
// yields nothing; a text without shared stems still gets a clause.
TEST(BestClause, Table) {
  const Strings clauses = {"Sam will send the plans by Monday", "Kelly books the venue on Friday",
                           "we review the budget"};
  struct Case {
    std::string text;
    Strings clauses;
    OptString want;
  } cases[] = {
      {"Send the plans Sam", clauses, clauses[0]}, {"book venue", clauses, clauses[1]},
      {"unrelated words", clauses, clauses[0]}, // no stems shared: the first wins
      {"review the budget", clauses, clauses[2]},  {"anything", {}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bestClause(c.text, c.clauses), c.want) << c.text;
}

// Finds the clause that fits the item best and looks for the detail there alone. For "Book the
// venue Kelly" that is the second clause, so "Friday" holds and "Monday" does not, though both
// were spoken. Each word that counts must be found: "Friday morning" fails on "morning", while
// "next" is passed over.
TEST(DetailWasSaid, Table) {
  const Strings clauses = {"Sam will send the plans by Monday", "Kelly books the venue on Friday"};
  struct Case {
    std::string detail, item;
    Strings clauses;
    bool want;
  } cases[] = {
      {"by Monday", "Send the plans Sam", clauses, true},
      {"Monday", "Book the venue Kelly", clauses, false}, // said with another task
      {"on Friday", "Book the venue Kelly", clauses, true},
      {"by the", "Send the plans Sam", clauses, false}, // nothing left to check
      {"next Friday", "Book the venue Kelly", clauses, true},
      {"Friday morning", "Book the venue Kelly", clauses, false},
      {"Monday", "Send the plans", {}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(detailWasSaid(c.detail, c.item, c.clauses), c.want) << c.detail << " / " << c.item;
}

// Words for the speaker, such as "I" or "Myself", become "Me", and the task is cleaned of its
// marker and end punctuation. A task with nothing left drops the whole action. A due time that was
// not said with the task is blanked, yet the action stays: "Send the plans" goes with Monday, so
// "Friday" is lost.
TEST(TidyMeetingAction, Table) {
  const Strings clauses = {"I will send the plans by Monday", "Kelly books the venue on Friday"};
  struct Case {
    MeetingAction action;
    // Empty means the action is dropped, which differs from an action whose due time is an empty
    // string.
    std::optional<MeetingAction> want;
  } cases[] = {
      {{"I", "- Send the plans.", "by Monday"}, MeetingAction{"Me", "Send the plans", "by Monday"}},
      {{"speaker", "Send the plans", "Friday"}, MeetingAction{"Me", "Send the plans", ""}},
      {{"Kelly", "\u2022 Book the venue;", "on Friday."},
       MeetingAction{"Kelly", "Book the venue", "on Friday"}},
      {{"Kelly", "<dictation>", "Friday"}, std::nullopt},
      {{"Myself", "Book the venue", ""}, MeetingAction{"Me", "Book the venue", ""}},
      // A due time that only repeats the task's words is dropped.
      {{"Kelly", "Book the venue on Friday", "Friday"},
       MeetingAction{"Kelly", "Book the venue on Friday", ""}},
      {{"Kelly", "Book the venue", "by the"}, MeetingAction{"Kelly", "Book the venue", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tidyMeetingAction(c.action, clauses), c.want) << c.action.task;
}
