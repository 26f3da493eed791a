/*
 * Checks how a structured answer becomes plain text, and how lower-case text picks up capitals
 * from an answer. Small builders wrap lists and meetings into one answer type, and each table row
 * passes through structuredText together with a dictation. The dictation matters for meetings,
 * where it decides whether an action that repeats a decision survives. borrowCasing is tested
 * apart, on plain strings.
 */
#include "app/dictation/text/StructuredText.h"
#include "app/dictation/text/BorrowCasing.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;

namespace {

StructuredAnswer list(std::string heading, std::vector<std::string> items) {
  return StructuredAnswer::of(StructuredAnswer::List{std::move(heading), std::move(items)});
}

StructuredAnswer meeting(std::vector<std::string> notes, std::vector<std::string> decisions,
                         std::vector<MeetingAction> actions) {
  return StructuredAnswer::of(
      StructuredAnswer::Meeting{std::move(notes), std::move(decisions), std::move(actions)});
}

} // namespace

TEST(StructuredText, Lists) {
  // Items lose their own bullet, outer blanks and final stop, and blank ones go, so the row with "
  // - milk. " ends as plain Milk. A lone item shares the line of its heading. The heading goes
  // when the first item repeats it or when it runs past ten words; the ten-word and eleven-word
  // rows hold that border.
  struct Case {
    StructuredAnswer answer;
    std::string want;
  } cases[] = {
      {list("tomorrow", {"call Dave", "- pick up the permit by 8."}),
       "Tomorrow:\n-> Call Dave\n-> Pick up the permit by 8"},
      {list("Call Dave", {"call Dave", "email Sam"}), "-> Call Dave\n-> Email Sam"},
      {list("one two three four five six seven eight nine ten eleven", {"milk", "eggs"}),
       "-> Milk\n-> Eggs"},
      {list("one two three four five six seven eight nine ten", {"milk", "eggs"}),
       "One two three four five six seven eight nine ten:\n-> Milk\n-> Eggs"},
      {list("Shopping", {"milk"}), "Shopping: Milk"},
      {list("Shopping", {}), "Shopping"},
      {list("", {" - milk. ", "", "->  "}), "Milk"},
      {list("", {}), ""},
  };
  // The dictation shares nothing with the answers, so these results come from the answer alone.
  for (const auto& c : cases)
    EXPECT_EQ(structuredText(c.answer, "whatever was said"), c.want) << c.want;
}

TEST(StructuredText, MeetingNotes) {
  struct Case {
    std::string label;
    StructuredAnswer answer;
    std::string dictation;
    std::string want;
  } cases[] = {
      {"the speaker's own action stays", meeting({}, {}, {{"I", "send the plans", ""}}),
       "call with Sam, I'll send the plans", "Actions:\n-> Me: send the plans"},
      {"an action that repeats a decision by someone not heard with it goes",
       meeting({}, {"agreed to send the plans on Monday"},
               {{"Kelly", "send the plans on Monday", ""}}),
       "we agreed to send the plans on Monday",
       "Decisions:\n-> Agreed to send the plans on Monday"},
      {"an owner heard with the task keeps a repeated decision's action",
       meeting({}, {"agreed to send the plans on Monday"}, {{"Sam", "Send the plans", "Monday"}}),
       "we agreed Sam will send the plans on Monday",
       "Decisions:\n-> Agreed to send the plans on Monday\n\nActions:\n-> Sam: send the plans "
       "(Monday)"},
      {"only notes: one paragraph, stops added",
       meeting({"call with Sam", "budget is fine!", "- plans are late."}, {}, {}),
       "call with sam budget is fine plans are late",
       "Call with Sam. Budget is fine! Plans are late."},
      {"notes that repeat a decision or an action go",
       meeting({"Sam and Kelly were there", "we agreed on $500", "Sam will send the plans"},
               {"agreed on $500"}, {{"Sam", "send the plans", ""}}),
       "Sam and Kelly were there, we agreed on $500 and Sam will send the plans",
       "Sam and Kelly were there.\n\nDecisions:\n-> Agreed on $500\n\nActions:\n-> Sam: send "
       "the plans"},
      {"a name keeps its capital after the owner",
       meeting({}, {}, {{"I", "Dave needs the keys", ""}, {"me", "Book the van", ""}}),
       "I'll tell Dave he needs the keys and I'll book the van",
       "Actions:\n-> Me: Dave needs the keys\n-> Me: book the van"},
      {"nothing left", meeting({" . "}, {""}, {{"Sam", " ", ""}}), "hello", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(structuredText(c.answer, c.dictation), c.want) << c.label;
}

TEST(BorrowCasing, CopiesTheAnswersCapitalsOntoLowerCaseWords) {
  // The answer's opening capital is not taken over, so ask stays small although the answer starts
  // with Ask. In the o'brien row the whole word comes from the answer, curly apostrophe included.
  struct Case {
    std::string text, answer, want;
  } cases[] = {
      {"ask dave about the pr", "Ask Dave about the PR.", "ask Dave about the PR"},
      // A word the speaker capitalised stays as written; a name only the answer has is no help.
      {"Ask DAVE about the pr", "Ask Dave about the PR and Kelly.", "Ask DAVE about the PR"},
      {"tell o’brien and mcKenzie", "Tell O’Brien and McKenzie.", "tell o’brien and mcKenzie"},
      {"tell o'brien hi", "Tell O’Brien hi.", "tell O’Brien hi"},
      {"nothing to borrow", "Nothing to borrow.", "nothing to borrow"},
      {"", "Dave.", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(borrowCasing(c.text, c.answer), c.want) << c.text;
}
