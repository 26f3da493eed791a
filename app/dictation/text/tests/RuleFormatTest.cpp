/*
 * Covers the two ways to a finished text: formatting a take by rules alone, and finishing an
 * answer that a model has written. Both depend on the pocket, a plain string that selects the
 * layout, so the same words appear under several pockets with different results. The second way
 * also gets the spoken words, which it uses to judge what in the answer should stay or come back.
 */
#include "app/dictation/text/RuleFormat.h"

#include <gtest/gtest.h>

using namespace orv::OnDeviceStyler;
using OptString = std::optional<std::string>;

// The greeting rule belongs to "text": there "hi sam can you call me" gives "Hi Sam, can you call
// me?", while under "note" the question is merely split off and "sam" keeps its small letter.
// Closing marks are settled last: "wow!" keeps its own, a question turns its full stop into a
// question mark, and list items get none. Input of blanks and stray punctuation ends up empty,
// without a lone full stop.
TEST(RuleFormat, Table) {
  struct Case {
    std::string text, pocket, want;
  } cases[] = {
      {"hi sam can you call me", "text", "Hi Sam, can you call me?"},
      {"hi can you call me", "text", "Hi. Can you call me?"},
      // "I" keeps its capital after the greeting.
      {"hey team i'll be late on monday", "text", "Hey team, I'll be late on Monday."},
      {"hi sam i am late", "text", "Hi Sam, I am late."},
      {"hi sam it's late", "text", "Hi Sam, it's late."},
      {"good morning can you call me", "text", "Good morning, can you call me?"},
      {"dear hiring manager", "text", "Dear Hiring Manager,"},
      {"hi sam can you call me", "note", "Hi sam. Can you call me?"},
      {"thanks i'll send it on monday", "note", "Thanks I'll send it on Monday."},
      {"I sent the draft can you check it", "email", "I sent the draft. Can you check it?"},
      {"we meet in march or may", "note", "We meet in march or may."},
      {"shopping:\n- milk", "list", "Shopping:\n- Milk"},
      {"is the report ready.", "note", "Is the report ready?"},
      {"  ,done;\n", "note", "Done."},
      {"wow!", "social", "Wow!"},
      {"we agreed to ship on friday", "meeting", "We agreed to ship on Friday."},
      {"remind me at noon", "custom", "Remind me at noon."},
      {"hi sam the plan works", "email", "Hi sam the plan works."},
      {"", "note", ""},
      {" ,; ", "text", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ruleFormat(c.text, c.pocket), c.want) << c.pocket << ": " << c.text;
}

// Lines are joined only for "text", and only if the take itself had no line break; one newline in
// the spoken words keeps the answer's lines. A question that the model turned into an order is
// restored from the take: "Send me the file" becomes "Could you send me the file?". Greetings and
// sign-offs that were not spoken are removed. An answer ending in a quote or bracket gets no full
// stop, and an empty answer stays empty whatever was said.
TEST(FinishAnswer, Table) {
  struct Case {
    std::string answer, spoken, pocket;
    // The one row that sets this still expects the bare body, without greeting or sign-off.
    bool emailParts;
    OptString user;
    std::string want;
  } cases[] = {
      // A short chat split over lines by the model is joined back into one line.
      {"Sure thing.\nI can call you\n\nat five tomorrow",
       "sure thing i can call you at five "
       "tomorrow after the team meeting ends and we can talk then",
       "text",
       false,
       {},
       "Sure thing. I can call you at 5 tomorrow."},
      {"First part\nsecond part",
       "first part second part\nmore",
       "text",
       false,
       {},
       "First part\nSecond part."},
      {"First part\nsecond part",
       "first part second part",
       "note",
       false,
       {},
       "First part\nSecond part."},
      {"She said \"yes\"", "she said yes", "note", false, {}, "She said \"yes\""},
      {"Meet me (at noon)", "meet me at noon", "note", false, {}, "Meet me (at noon)"},
      {"meet at 5", "meet at five", "note", false, {}, "Meet at 5."},
      {"- milk\n- eggs", "milk eggs", "list", false, {}, "- Milk\n- Eggs"},
      {"i think it's fine", "i think it's fine", "note", false, {}, "I think it's fine."},
      {"Send me the file",
       "could you send me the file",
       "email",
       false,
       {},
       "Could you send me the file?"},
      {"Hi Sam,\n\nthe deck is attached.\n\nBest regards,\nAna", "the deck is attached", "email",
       true, "Ana", "The deck is attached."},
      {"Hello,\nthe deck is attached.\nCheers",
       "the deck is attached",
       "note",
       false,
       {},
       "The deck is attached."},
      {"we need three chairs", "we need three chairs", "note", false, {}, "We need 3 chairs."},
      {"", "anything", "note", false, {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(finishAnswer(c.answer, c.spoken, c.pocket, c.emailParts, c.user), c.want) << c.answer;
}
