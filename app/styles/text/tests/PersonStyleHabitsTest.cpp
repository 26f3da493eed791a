/*
 * Pins the thresholds and tie-breaks by which a person's sample texts become habits. Many tests
 * pass short texts and the person's name to learn and read the fields of the result; others fill
 * the fields by hand to see what body and chips make of them, or call the static helpers directly.
 * Many cases sit right at a limit, so adding or removing one sample can change the expected value.
 * The tests share no state.
 */
#include "app/styles/text/PersonStyleHabits.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using H = PersonStyleHabits;
using Texts = std::vector<std::string>;

Texts repeated(const std::string& text, size_t n) {
  return Texts(n, text);
}

TEST(PersonStyleHabits, NoSamplesGiveTheDefaults) {
  // Empty texts do not count as samples, so two of them teach as little as none at all.
  for (const Texts& texts : {Texts{}, Texts{"", ""}}) {
    const H habits = H::learn(texts, "Sam");
    EXPECT_EQ(habits, H{});
    // The default mark is not empty, so code that reads it without a learnt greeting still gets an
    // exclamation mark.
    EXPECT_EQ(habits.greetingPunctuation, "!");
    EXPECT_EQ(habits.bodyEmojisPerLine, 0);
    EXPECT_TRUE(habits.chips().empty());
  }
  // A text of spaces is a sample: it counts towards T, so one greeting in two is half.
  EXPECT_TRUE(H::learn({"Hey Sam!\nyes", "   "}, "Sam").greets);
}

TEST(PersonStyleHabits, Greetings) {
  // The name passed to learn is the writer's, while the greeting names the recipient, so the two
  // need not match.
  const H one = H::learn({"Hey Sam!\nAre we still on for lunch"}, "Ana");
  EXPECT_TRUE(one.greets);
  EXPECT_EQ(one.greetingWord, "Hey");
  EXPECT_EQ(one.greetingPunctuation, "!");
  // The shape keeps the greeting word and the mark and puts dots where the recipient's name stood.
  EXPECT_EQ(one.greetingShape, "Hey ...!");
  EXPECT_FALSE(one.greetsWithTimeOfDay);

  // One greeting in five samples: no habit of greeting, yet its form is learnt.
  const H rare = H::learn({"Hi Jo,\nall good", "ok", "sure", "see you then", "done"}, "Ana");
  // Whether the person greets is measured against all samples, here 1 of 5, but the word, mark and
  // shape come from the greeting lines alone.
  EXPECT_FALSE(rare.greets);
  EXPECT_EQ(rare.greetingWord, "Hi");
  EXPECT_EQ(rare.greetingPunctuation, ",");
  EXPECT_EQ(rare.greetingShape, "Hi ...,");

  // Nine words is too long for a greeting line.
  const H long_ = H::learn({"Hi there I was wondering if you could maybe\nthanks"}, "Ana");
  EXPECT_FALSE(long_.greets);
  // Without a greeting line these stay unset; they do not fall back to a default word or shape.
  EXPECT_FALSE(long_.greetingWord);
  EXPECT_FALSE(long_.greetingShape);

  // 'Hey' and 'hey' count apart; the smaller text wins a tie.
  EXPECT_EQ(H::learn({"hey\nx", "Hey\ny"}, "Ana").greetingWord, "Hey");
}

TEST(PersonStyleHabits, TimeOfDayGreetings) {
  // Times of day are recognised in either case and with or without "Good", so both first lines
  // count as such greetings.
  const H habits =
      H::learn({"Good Morning all,\nThe report is in", "morning team\nQuick one"}, "Ana");
  EXPECT_TRUE(habits.greetsWithTimeOfDay);
  EXPECT_TRUE(habits.greetsWithGood);        // one of two is half
  EXPECT_FALSE(habits.capitalisesTimeOfDay); // one capital of two is not more than half
  // "" and "," tie; the empty text sorts first.
  EXPECT_EQ(habits.greetingPunctuation, "");
  EXPECT_EQ(habits.greetingShape, "Good Morning ...");

  // Three greeting lines end in "!", nothing and nothing, so the empty mark wins 2 to 1. "Good"
  // occurs in none of the two time-of-day lines, and both are capitalised.
  const H capitals = H::learn({"Morning!\nx", "Evening all\ny", "hey\nz"}, "Ana");
  EXPECT_TRUE(capitals.capitalisesTimeOfDay);
  EXPECT_FALSE(capitals.greetsWithGood);
  EXPECT_TRUE(capitals.greetsWithTimeOfDay); // 2 of 3 greeting lines
  // The shape takes the learnt mark (here the empty one), not the line's own.
  EXPECT_EQ(capitals.greetingShape, "Morning");
}

TEST(PersonStyleHabits, Emoji) {
  // Skin tones count as separate emojis in the list, while emojiVariants is keyed by the form
  // without a tone and names the variant to use for it.
  const H tones = H::learn({"nice 👍🏽 and", "ok 👍 then"}, "Ana");
  EXPECT_EQ(tones.emojis, (Texts{"👍", "👍🏽"}));
  EXPECT_EQ(tones.emojiVariants.at("👍"), "👍"); // 1 against 1: the smaller text
  EXPECT_TRUE(tones.lineEndEmojis.empty());

  // Followed only by spaces and emoji it ends the line; followed by a word it does not.
  const H ends = H::learn({"Great 😀 🎉\n😂 ok\n😂 yes"}, "Ana");
  // The laughing face occurs twice and leads; the other two occur once each and follow in code
  // point order.
  EXPECT_EQ(ends.emojis, (Texts{"😂", "🎉", "😀"}));
  EXPECT_EQ(ends.lineEndEmojis, (std::set<std::string>{"😀", "🎉"}));

  // The toned thumb occurs three times against one plain, so it becomes the variant. The plain
  // thumb still ends its line, because only another emoji follows it.
  const H mostly = H::learn({"a 👍👍🏽\nb 👍🏽\nc 👍🏽 d"}, "Ana");
  EXPECT_EQ(mostly.emojiVariants.at("👍"), "👍🏽");
  EXPECT_EQ(mostly.lineEndEmojis, (std::set<std::string>{"👍", "👍🏽"})); // 2 of 3 at the end
}

TEST(PersonStyleHabits, PauseAndAmpersand) {
  // One sample in three is enough for a pause habit; one in four, as in the next check, is not.
  EXPECT_EQ(H::learn({"wait... what", "ok", "fine"}, "Ana").pause, "...");
  EXPECT_FALSE(H::learn({"wait... what", "ok", "fine", "sure"}, "Ana").pause);
  // The single ellipsis character is reported as itself and not turned into three dots.
  EXPECT_EQ(H::learn({"so… yes", "hmm…. no", "well…", "x"}, "Ana").pause, "…");

  // The pieces are what is left after splitting at " & " and at " and ", one more than the
  // separators. By that sum one ampersand stands against up to three "and"s, and a fourth tips it
  // the other way.
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {"A & B and c and d and e", true},        // pieces 2 and 4: 3 * 2 - 2 = 4 >= 4
      {"A & B and c and d and e and f", false}, // 4 >= 5 fails
      {"x & y & z & w", true},                  // three always
      {"a and b", false},
      {"A&B", false}, // not " & "
  };
  for (const auto& c : cases)
    EXPECT_EQ(H::learn({c.text}, "Ana").usesAmpersand, c.expected) << c.text;
}

TEST(PersonStyleHabits, SignOffAndSignedName) {
  // The sign-off has its own line with the name below it, and its comma is kept as typed.
  const Texts signed_ = {"Running late\nCheers,\nSam", "All sorted\nCheers,\nSam"};
  const H both = H::learn(signed_, "Sam");
  EXPECT_EQ(both.signOff, "Cheers,");
  EXPECT_EQ(both.signedName, "Sam");

  // With sign-off and name on one line, the name is cut off and not reported as a signed name. The
  // first name is enough to match "Sam Hill".
  const H inline_ = H::learn({"Thanks for that\nCheers Sam"}, "Sam Hill");
  EXPECT_EQ(inline_.signOff, "Cheers");
  EXPECT_FALSE(inline_.signedName);

  // A name in lower case still marks the line above as a sign-off, but is not taken as the way the
  // person signs.
  const H lower = H::learn({"See you\nTa\nsam"}, "Sam");
  EXPECT_EQ(lower.signOff, "Ta");
  EXPECT_FALSE(lower.signedName);

  // A capitalised name under a sign-off phrase, though it is not the person's name.
  const H other = H::learn({"Done\nThanks\nJo", "Later\nThanks\nJo"}, "Sam");
  EXPECT_EQ(other.signOff, "Thanks");
  EXPECT_EQ(other.signedName, "Jo");

  // One sign-off among four samples is not a habit.
  EXPECT_FALSE(H::learn({"a\nCheers,\nSam", "b", "c", "d"}, "Sam").signOff);
  // The longest matching phrase.
  EXPECT_EQ(H::signOffBeforeName("best regards sam", "sam", "sam hill"), "best regards");
  // The full name is cut off as well as the first name; the helper is given the line and both
  // names in lower case.
  EXPECT_EQ(H::signOffBeforeName("cheers sam hill", "sam", "sam hill"), "cheers");
  // Someone else's name after the phrase gives no result here.
  EXPECT_FALSE(H::signOffBeforeName("cheers jo", "sam", "sam hill"));
}

TEST(PersonStyleHabits, StockAndOpeningLines) {
  // Seven fillers and two samples with the line make 2 of 9, which is enough. A tenth sample makes
  // it 2 of 10, which is not, and the eleventh, which has the line again, gives 3 of 11, which is.
  Texts nine = repeated("x", 7);
  nine.push_back("Hi\nLet me know what you think");
  nine.push_back("ok\nLet me know what you think");
  EXPECT_EQ(H::learn(nine, "Ana").stockLines, Texts{"Let me know what you think"});
  Texts ten = nine;
  ten.push_back("y");
  EXPECT_TRUE(H::learn(ten, "Ana").stockLines.empty());
  ten.push_back("z\nLet me know what you think");
  EXPECT_EQ(H::learn(ten, "Ana").stockLines, Texts{"Let me know what you think"});
  // A line twice in one sample counts once; sign-offs and names never count.
  EXPECT_TRUE(H::learn({"a\nSee you there\nSee you there", "b\nKind regards\nKind regards"}, "Ana")
                  .stockLines.empty());

  // A line wishing the reader well directly after the greeting counts as an opening line from a
  // single sample, and is a stock line at the same time.
  const H hope = H::learn({"Hey Jo!\nHope you're well!\nThe files are up."}, "Ana");
  EXPECT_EQ(hope.openingLine, "Hope you're well!");
  EXPECT_EQ(hope.stockLines, Texts{"Hope you're well!"});
  EXPECT_EQ(hope.chips().front(), "Opens \u201CHey ...!\u201D");
  EXPECT_EQ(hope.chips()[1], "\u201CHope you're well!\u201D");

  // Starting with "Hope" is not enough. A line that is no set wish must come back after the
  // greeting in another sample, as "Quick one" does below.
  EXPECT_FALSE(H::learn({"Hey Jo!\nHope the call went well\nFiles are up."}, "Ana").openingLine);
  EXPECT_FALSE(H::learn({"Hey Jo!\nQuick one\nFiles are up."}, "Ana").openingLine);
  EXPECT_EQ(H::learn({"Hey Jo!\nQuick one\nA", "Hi!\nQuick one\nB"}, "Ana").openingLine,
            "Quick one");
}

TEST(PersonStyleHabits, LayoutAndSpelling) {
  // Three samples of three short lines each show the layout; a single sample of one line, checked
  // next, shows none.
  const Texts short3 = {"on my way\nbe there soon\nsave me a seat", "ok\nsounds good\nsee you",
                        "yep\nall done\nthanks"};
  EXPECT_TRUE(H::learn(short3, "Ana").linePerThought);
  EXPECT_FALSE(H::learn({"one line only"}, "Ana").linePerThought);

  // One of two samples with blank lines is enough, one of three is not.
  EXPECT_TRUE(H::learn({"Hi\n\nBody\n\nBye", "a\nb"}, "Ana").blankLineBetween);
  EXPECT_FALSE(H::learn({"Hi\n\nBody", "a\nb", "c\nd"}, "Ana").blankLineBetween);

  EXPECT_TRUE(H::learn({"What a lovely colour"}, "Ana").ukSpelling);
  // American spellings match at the start of a word, so "moment" counts against "colour" and the
  // result is no preference.
  EXPECT_FALSE(H::learn({"The colour of the moment"}, "Ana").ukSpelling); // "mom" begins it
  EXPECT_FALSE(H::learn({"I'll check the program"}, "Ana").ukSpelling);
  // Word endings do not matter: "coloured" and "favourites" match as their base words do.
  EXPECT_TRUE(H::prefersUKSpelling("coloured favourites"));
}

TEST(PersonStyleHabits, BodyEmojiAndStopBeforeEmoji) {
  // Two of the three lines put a full stop or exclamation mark before the emoji, and each line has
  // one emoji.
  const H habits = H::learn({"Great. 😊\nSee you! 🎉", "ok 😂"}, "Ana");
  EXPECT_TRUE(habits.stopBeforeEmoji);           // 2 of 3 lines
  EXPECT_DOUBLE_EQ(habits.bodyEmojisPerLine, 1); // 3 emoji over 3 body lines
  EXPECT_FALSE(H::learn({"Wait.. 😊", "ok 😂"}, "Ana").stopBeforeEmoji);
}

TEST(PersonStyleHabits, Body) {
  // Nothing has been learnt here: the sign-off is known from the built-in phrases and the name
  // from the list passed in, which is in lower case.
  EXPECT_EQ(H::body("Hi Sam,\n\nQuick one about Friday.\n\nCheers,\nTom", H{}, {"tom"}),
            "Quick one about Friday.");
  // A learnt sign-off matches without regard to case or end punctuation, so "speak later" is
  // removed for "Speak later!". The lines left over are trimmed and joined with plain line breaks,
  // whatever the input used.
  H habits;
  habits.openingLine = "Hope you're well";
  habits.signOff = "Speak later!";
  habits.signedName = "T";
  EXPECT_EQ(H::body("\r\n  \r\nHey!\r\n\r\nHope you're well\r\n  Line one  \r\nline two\r\n"
                    "speak later\r\nT\r\n",
                    habits, {}),
            "Line one\nline two");
  // When greeting and sign-off are the whole message, the body is empty text.
  EXPECT_EQ(H::body("Hi Jo\nCheers", H{}, {}), "");
}

TEST(PersonStyleHabits, SharedOperations) {
  // Splitting is at line feeds only. Spaces and tabs are trimmed and blank lines dropped, but a
  // carriage return stays on its line.
  EXPECT_EQ(H::lines(" a \n\n\tb\r\n"), (Texts{"a", "b\r"}));

  // A heart counts only with the variation selector that asks for emoji form. Keycaps do not count
  // even though they contain that selector.
  struct EmojiCase {
    std::string character;
    bool expected;
  } emoji[] = {
      {"😀", true},
      {"👍🏽", true},
      {"\u2764\uFE0F", true},
      {"\u2764", false},
      {"1\uFE0F\u20E3", false},
      {"#\uFE0F\u20E3", false},
      {"\u00A9\uFE0F", true},
      {"a", false},
      {"", false},
  };
  for (const auto& c : emoji)
    EXPECT_EQ(H::isEmoji(c.character), c.expected) << c.character;

  // The base drops the skin tone and the variation selector and leaves other characters as they
  // are.
  EXPECT_EQ(H::emojiBase("👍🏽"), "👍");
  EXPECT_EQ(H::emojiBase("\u2764\uFE0F!"), "\u2764!");
  // The last heart has no variation selector, so it is text and is left out.
  EXPECT_EQ(H::emojiCharacters("a😀b❤️c\u2764"), "😀❤️");
  EXPECT_EQ(H::removingEmoji("a😀b❤️c"), "abc");

  EXPECT_FALSE(H::mostCommon({}));
  EXPECT_EQ(H::mostCommon({"b", "a", "b"}), "b");
  EXPECT_EQ(H::mostCommon({"b", "a"}), "a");
  // Canonically equivalent texts are one text.
  EXPECT_EQ(H::mostCommon({"e\u0301", "\u00E9", "a"}), "e\u0301");

  EXPECT_EQ(H::closingPunctuation("Hi Sam!  "), "!");
  EXPECT_EQ(H::closingPunctuation("Hi Sam"), "");
  EXPECT_EQ(H::shapeOfGreeting("Hi Sam!", "!"), "Hi ...!");
  // A greeting of one word has no name to replace by dots.
  EXPECT_EQ(H::shapeOfGreeting("Morning!", "!"), "Morning!");
  // Text that does not open with a greeting comes back unchanged, without the mark.
  EXPECT_EQ(H::shapeOfGreeting("Yes please", "!"), "Yes please");
  // The word is returned as typed, with its capital and its comma.
  EXPECT_EQ(H::timeOfDayWord("Good Morning, all"), "Morning,");
  EXPECT_FALSE(H::timeOfDayWord("hello all"));
  // Comparing addresses shows that both names return the same list, not two equal copies.
  EXPECT_EQ(&H::signOffPhrases(), &H::signOffWords());
  EXPECT_EQ(H::signOffWords().size(), 14u);
}

TEST(PersonStyleHabits, Chips) {
  H habits;
  habits.greetingShape = "Hey ...!";
  // Of three stock lines two become chips, and of four emojis three, so "three line" and the flame
  // are absent from the expected list.
  habits.stockLines = {"one line", "two line", "three line"};
  habits.emojis = {"😂", "🙏", "👍", "🔥"};
  // An emoji in this set keeps its place in the order but gets the wording for line ends.
  habits.lineEndEmojis = {"🙏"};
  habits.signOff = "Cheers,";
  habits.ukSpelling = true;
  EXPECT_EQ(habits.chips(), (Texts{"Opens \u201CHey ...!\u201D", "\u201Cone line\u201D",
                                   "\u201Ctwo line\u201D", "Uses 😂", "🙏 at line ends", "Uses 👍",
                                   "Signs off \u201CCheers,\u201D", "UK spelling"}));

  // The last two fields set here, the greeting flag and the signed name, produce no chip on their
  // own.
  H rest;
  rest.pause = "...";
  rest.usesAmpersand = true;
  rest.linePerThought = true;
  rest.greets = true;
  rest.signedName = "Sam";
  EXPECT_EQ(rest.chips(), (Texts{"\u201C...\u201D pauses", "\u201C&\u201D not \u201Cand\u201D",
                                 "One thought per line"}));
}

TEST(PersonStyleHabits, InitReadsTheStyle) {
  PersonStyle style;
  style.name = "Sam Hill";
  // The two sources differ on purpose: init learns from the texts alone, wherever a sample came
  // from.
  style.samples = {{"Done\nCheers,\nSam", PersonStyle::Sample::Source::pasted, {}},
                   {"Later\nCheers,\nSam", PersonStyle::Sample::Source::export_, {}}};
  EXPECT_EQ(H::init(style), H::learn({"Done\nCheers,\nSam", "Later\nCheers,\nSam"}, "Sam Hill"));
  EXPECT_EQ(H::init(style).signedName, "Sam");
}

} // namespace
} // namespace orv
