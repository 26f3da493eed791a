/*
 * Pins the text rules of transcript cleaning by calling each step directly, with no model and no
 * clock. Most tests are tables of input and expected output, so a changed rule shows up as a
 * single failing row. The steps cover spoken text, slicing, the model's fixes, speaker names,
 * merged lists and the final note. Names accepted for a side, You or Them, are what later relabel
 * transcript lines and action owners.
 */
#include "app/meetings/MeetingTranscriptCleanup.h"

#include "base/TextJoin.h"

#include <gtest/gtest.h>

using namespace orv;
using Cleanup = MeetingTranscriptCleanup;

namespace {

struct CleanupCase {
  std::string input;
  std::string expected;
};

TEST(MeetingTranscriptCleanupTest, tidyTextTable) {
  // Fillers go together with their commas, and a repeated word collapses to one: "um, so, so we
  // ship" loses "um,", then one "so,", and ends as "So we ship". Only whole words count, so
  // "umbrella" and "hmm's" survive. Where stray marks meet, the full stop wins over the comma, and
  // marks before the first word are dropped.
  const std::vector<CleanupCase> cases{
      {"um, so, so we ship it friday", "So we ship it friday"},
      {"and, uh, we go", "And we go"},
      {"we did, you know, fine", "We did, fine"},
      {"it was, i mean, ok", "It was, ok"},
      {"I, I think so", "I think so"},
      {"the umbrella Ahmed has", "The umbrella Ahmed has"},
      {"hmm's thing", "Hmm's thing"},
      {"erm… right", "Right"},
      {"hello , world .", "Hello, world."},
      {"yes,. no", "Yes. No"},
      {"stop., go", "Stop. Go"},
      {"  ,; hi   there", "Hi there"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cleanup::tidyText(c.input), c.expected) << c.input;
}

TEST(MeetingTranscriptCleanupTest, tidyLinesTouchesOnlySpokenLines) {
  // The colon must come soon after the stamp for the line to count as spoken: 39 characters before
  // it still pass, 41 do not, and that line keeps its "um".
  const std::string farColon = "[03:07] " + std::string(41, 'x') + ": um keep";
  const std::string nearColon = "[03:07] " + std::string(39, 'x') + ": um tidy";
  // A line is changed only if it begins with a stamp and has a speaker and a colon. One leading
  // space is enough to leave it as it was, and a spoken line with no words gains a space after the
  // colon.
  const std::vector<CleanupCase> cases{
      {"[03:07] 🙋 You: um, so, so we ship it friday", "[03:07] 🙋 You: So we ship it friday"},
      {"With: You, Sam", "With: You, Sam"},
      {"[03:37] (About 30 seconds here could not be transcribed.)",
       "[03:37] (About 30 seconds here could not be transcribed.)"},
      {"[03:07] 👥 Them:", "[03:07] 👥 Them: "},
      {farColon, farColon},
      {nearColon, "[03:07] " + std::string(39, 'x') + ": Tidy"},
      {" [03:07] 🙋 You: um", " [03:07] 🙋 You: um"},
      {"[03:07] 🙋 You: a\n\n[03:09] 👥 Them: uh b", "[03:07] 🙋 You: A\n\n[03:09] 👥 Them: B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cleanup::tidyLines(c.input), c.expected) << c.input;
}

TEST(MeetingTranscriptCleanupTest, capitaliseSentences) {
  // A sentence mark must be followed by white space to start a new sentence, so "then?now" is left
  // alone.
  EXPECT_EQ(Cleanup::capitaliseSentences("ok. so! then?now"), "Ok. So! Then?now");
  // The first character after the gap uses up the sentence start: the quote mark and the 3 do so
  // here, leaving "quoted" and "apples" small. ß has a two-letter capital, so the text grows.
  EXPECT_EQ(Cleanup::capitaliseSentences("  \"quoted. 3 apples. ß"), "  \"quoted. 3 apples. SS");
  EXPECT_EQ(Cleanup::capitaliseSentences("end.\nnext"), "End.\nNext");
}

TEST(MeetingTranscriptCleanupTest, parseLinesReadsSides) {
  const auto lines = Cleanup::parseLines("With: You, Sam\n\n  [00:01] 🙋 You:  hi  \n"
                                         "[00:02] 👥 Sam: hello\n[00:03] 🙋 Kelly: me\n"
                                         "[00:04] (About 30 seconds here could not be "
                                         "transcribed.)\nplain: text");
  // The header, the notice and the unstamped line are dropped. 👥 gives Them whatever name follows,
  // while 🙋 with a name other than You gives no side at all, though the words are kept.
  const std::vector<Cleanup::ParsedLine> expected{
      {"You", "hi"}, {"Them", "hello"}, {std::nullopt, "me"}};
  EXPECT_EQ(lines, expected);
}

TEST(MeetingTranscriptCleanupTest, slicesPackWholeBlocks) {
  const auto block = [](std::size_t n) { return std::string(n, 'a'); };
  EXPECT_TRUE(Cleanup::slices("").empty());
  EXPECT_TRUE(Cleanup::slices("   \n\n \t ").empty());
  // A block is not cut, even when it is longer than a slice may be.
  EXPECT_EQ(Cleanup::slices(block(3000)), std::vector<std::string>{block(3000)});
  // 1,500 + 2 for the blank line + 1,298 makes 2,800, which still fits; one character more starts
  // a second slice.
  EXPECT_EQ(Cleanup::slices(block(1500) + "\n\n" + block(1298)).size(), 1u);
  EXPECT_EQ(Cleanup::slices(block(1500) + "\n\n" + block(1299)),
            (std::vector<std::string>{block(1500), block(1299)}));
  // Characters, not bytes: 1,298 two-byte letters still share the slice.
  std::string wide;
  for (int i = 0; i < 1298; ++i)
    wide += "é";
  EXPECT_EQ(Cleanup::slices(block(1500) + "\n\n" + wide).size(), 1u);
  // A block of only spaces is dropped.
  EXPECT_EQ(Cleanup::slices("a\n\n  \n\nb"), std::vector<std::string>{"a\n\nb"});
}

TEST(MeetingTranscriptCleanupTest, applyFixesTable) {
  struct FixCase {
    std::vector<MeetingTranscriptFix> fixes;
    std::string text;
    std::string expected;
    // The fixes that changed the text, with the outer spaces trimmed off; refused and unmatched
    // ones are left out.
    std::vector<MeetingTranscriptFix> applied;
  };
  const MeetingTranscriptFix jon{"Jon", "John"};
  // Matching is by whole word and exact case. Each fix makes one pass and does not rescan what it
  // inserted, so "a" to "a a" ends. Fixes run in order on the changed text: Tavis becomes Tavish,
  // then Tav. Refused are fixes of seven words, ones that change nothing, ones that bring in a
  // speaker emoji and ones that grow too much: "ab" may become ten characters but not eleven, and
  // "a" may not become four words.
  const std::vector<FixCase> cases{
      {{jon}, "Jonathan said Jon.", "Jonathan said John.", {jon}},
      {{jon}, "jon", "jon", {}},
      {{jon}, "Jonathan", "Jonathan", {}},
      {{{"Al", "Alan"}}, "Al and Al", "Alan and Alan", {{"Al", "Alan"}}},
      {{{"a", "a a"}}, "a b a", "a a b a a", {{"a", "a a"}}},
      {{{" super base\n", " Supabase "}},
       "use super base",
       "use Supabase",
       {{"super base", "Supabase"}}},
      {{{"one two three four five six seven", "x"}},
       "one two three four five six seven",
       "one two three four five six seven",
       {}},
      {{{"ab", "abcdefghijk"}}, "ab", "ab", {}},
      {{{"ab", "abcdefghij"}}, "ab", "abcdefghij", {{"ab", "abcdefghij"}}},
      {{{"Sam", "Sam"}}, "Sam", "Sam", {}},
      {{{"You", "🙋 Kelly"}}, "You", "You", {}},
      {{{"a", "a b c d"}}, "a", "a", {}},
      {{{"Tavis", "Tavish"}, {"Tavish", "Tav"}},
       "Tavis",
       "Tav",
       {{"Tavis", "Tavish"}, {"Tavish", "Tav"}}},
      {{}, "same", "same", {}},
  };
  for (const auto& c : cases) {
    const auto [text, applied] = Cleanup::applyFixes(c.fixes, c.text);
    EXPECT_EQ(text, c.expected) << c.text;
    EXPECT_EQ(applied, c.applied) << c.text;
  }
}

TEST(MeetingTranscriptCleanupTest, isPlausibleNameTable) {
  for (const char* name : {"Sam", "Al", "O'Brien", "Anne-Marie", "Élodie"})
    EXPECT_TRUE(Cleanup::isPlausibleName(name)) << name;
  // Refused here: a small first letter, a single letter, two words, a curly apostrophe, a weekday,
  // an app name, digits, 25 letters and the empty string.
  for (const char* name : {"sam", "A", "Mary Ann", "O’Brien", "Friday", "Zoom", "R2D2",
                           "Abcdefghijklmnopqrstuvwxy", ""})
    EXPECT_FALSE(Cleanup::isPlausibleName(name)) << name;
  // Adding or removing a word in the list means changing this count too.
  EXPECT_EQ(Cleanup::nonNameWords().size(), 52u);
}

TEST(MeetingTranscriptCleanupTest, transcriptSupportsNameTable) {
  struct NameCase {
    std::string speaker;
    std::string text;
    bool supports;
  };
  // The name is tested for Them. It counts when You speaks to Sam by name, or when Them introduces
  // himself as Sam. The same words from the other side prove nothing, and neither does talking
  // about Sam or "Sam's team".
  const std::vector<NameCase> cases{
      {"You", "Thanks, Sam.", true},
      {"You", "Sam, can you share?", true},
      {"You", "ok. Sam! look", true},
      {"You", "can you share, Sam?", true},
      {"You", "hey sam", true},
      {"You", "thanks Sam's team", false},
      {"You", "I talked to Sam about it", false},
      {"Them", "Thanks, Sam.", false},
      {"Them", "I'm Sam", true},
      {"Them", "hi, this is Sam here", true},
      {"You", "I'm Sam", false},
  };
  for (const auto& c : cases) {
    const std::vector<Cleanup::ParsedLine> lines{{c.speaker, c.text}};
    EXPECT_EQ(Cleanup::transcriptSupportsName("Sam", "Them", lines), c.supports) << c.text;
  }
  // Lines without a speaker never count; a name with pattern characters is quoted.
  EXPECT_FALSE(Cleanup::transcriptSupportsName("Sam", "Them", {{std::nullopt, "Thanks, Sam."}}));
  EXPECT_FALSE(Cleanup::transcriptSupportsName("S.m", "Them", {{"You", "Thanks, Sam."}}));
}

TEST(MeetingTranscriptCleanupTest, acceptedNamesTable) {
  // You addresses both Sam and Dave, so either name is supported for Them; Kelly is supported for
  // You.
  const std::string transcript = "[00:01] 🙋 You: thanks, Sam.\n[00:02] 👥 Them: hi Kelly\n"
                                 "[00:03] 🙋 You: hey Dave\n[00:04] 👥 Them: thanks, kelly";
  struct NamesCase {
    std::vector<MeetingNameGuess> guesses;
    Cleanup::Names expected;
  };
  // Repeating a guess does no harm, but two supported names for one side cancel each other. Zed is
  // never spoken, so that guess is ignored and Sam stands. Sides are trimmed and matched without
  // case, while the name itself needs its capital: "sam" is refused.
  const std::vector<NamesCase> cases{
      {{{"Them", "Sam"}, {" you ", " Kelly "}, {"Them", "Sam"}},
       {{"Them", "Sam"}, {"You", "Kelly"}}},
      {{{"Them", "Sam"}, {"Them", "Dave"}}, {}},
      {{{"Them", "Sam"}, {"Them", "Zed"}}, {{"Them", "Sam"}}},
      {{{"You", "Kelly"}, {"YOU", "Kelly"}}, {{"You", "Kelly"}}},
      {{{"Someone", "Sam"}, {"them", "sam"}}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cleanup::acceptedNames(c.guesses, transcript), c.expected);
  // The same name accepted for both sides gives neither.
  const std::string both = "[00:01] 🙋 You: thanks, Sam.\n[00:02] 👥 Them: thanks, sam";
  EXPECT_TRUE(Cleanup::acceptedNames({{"Them", "Sam"}, {"You", "Sam"}}, both).empty());
  // If "SAm" were merely refused, Them would keep Sam. The empty result shows that the clash
  // between sides is found without regard to case.
  EXPECT_TRUE(Cleanup::acceptedNames({{"Them", "Sam"}, {"You", "SAm"}}, both).empty());
}

TEST(MeetingTranscriptCleanupTest, distinctItemsAndMergedActions) {
  const std::vector<std::string> items{"Ship it", " ship it ", "", "Fix login"};
  // Duplicates are found after trimming and without case, and the first spelling is kept. The
  // limit counts kept items, not those read.
  EXPECT_EQ(Cleanup::distinctItems(items, 8), (std::vector<std::string>{"Ship it", "Fix login"}));
  EXPECT_EQ(Cleanup::distinctItems(items, 1), (std::vector<std::string>{"Ship it"}));
  EXPECT_TRUE(Cleanup::distinctItems(items, 0).empty());

  const std::vector<MeetingChunkAnalysis::Action> actions{
      {"Send deck", " YOU "}, {"send deck", "Sam"}, {" ", "x"}, {"Book room", "them"}};
  using Actions = std::vector<MeetingChunkAnalysis::Action>;
  // Actions are the same when their tasks match, whatever the owner, so the first "Send deck" wins
  // and Sam's is dropped. An owner that names a side takes that side's accepted name; without one
  // it is only trimmed, as " YOU " to "YOU" below.
  EXPECT_EQ(Cleanup::mergedActions(actions, {{"You", "Kelly"}}),
            (Actions{{"Send deck", "Kelly"}, {"Book room", "them"}}));
  EXPECT_EQ(Cleanup::mergedActions(actions, {{"Them", "Sam"}}),
            (Actions{{"Send deck", "YOU"}, {"Book room", "Sam"}}));
}

TEST(MeetingTranscriptCleanupTest, applySpeakerNames) {
  const std::string transcript = "[02:10] 🙋 You: sounds good\n[02:14] 👥 Them: great\n"
                                 "🙋 You: no stamp\n\n[02:20] 🙋 You: 🙋 You: twice";
  EXPECT_EQ(Cleanup::applySpeakerNames({}, transcript), transcript);
  // Only the label straight after a stamp is replaced. The second "🙋 You:" on the last line is
  // spoken text and must stay, as must the line without a stamp.
  EXPECT_EQ(Cleanup::applySpeakerNames({{"You", "Kelly"}}, transcript),
            "[02:10] 🙋 Kelly: sounds good\n[02:14] 👥 Them: great\n"
            "🙋 You: no stamp\n\n[02:20] 🙋 Kelly: 🙋 You: twice");
  EXPECT_EQ(Cleanup::applySpeakerNames({{"Them", "Sam"}}, "[02:14] 👥 Them: great"),
            "[02:14] 👥 Sam: great");
}

TEST(MeetingTranscriptCleanupTest, noteText) {
  MeetingTranscriptSummary summary{
      "We agreed the launch plan.", {}, {"Ship on Friday"}, {{"Send the deck", "Sam"}}};
  // Sections with nothing in them lose their heading as well, and an action without an owner gets
  // no brackets.
  EXPECT_EQ(summary.noteText(), "Summary\nWe agreed the launch plan.\n\nDecisions\n- Ship on "
                                "Friday\n\nAction items\n- Send the deck (Sam)");
  EXPECT_EQ((MeetingTranscriptSummary{"", {}, {}, {{"Send the deck", ""}}}.noteText()),
            "Action items\n- Send the deck");
  EXPECT_EQ((MeetingTranscriptSummary{"", {"A", "B"}, {}, {}}.noteText()), "Key points\n- A\n- B");
  EXPECT_EQ(MeetingTranscriptSummary{}.noteText(), "");
}

} // namespace
