/*
 * Exercises regular expressions, replacement by range, case and accent folding, user-perceived
 * characters, character classes and trimming, all on UTF-8 strings. Ranges going in and out are
 * byte offsets, while a letter may take several bytes, so many texts hold accents, emoji or broken
 * bytes to show up offsets counted in other units. Patterns are compiled once and then used for
 * searching, splitting or replacing. A search that gives up says so through an optional flag.
 */
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/TextReplacement.h"
#include "base/TextTrim.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace orv;

TEST(IcuRegex, FindsAllWithByteRangesAndGroups) {
  auto re = IcuRegex::compile("(\\p{L}+)-(\\d+)?");
  std::string text = "café-12 naïve- x";
  auto found = re.findAll(text);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].matched(text), "café-12");
  EXPECT_EQ(found[0].group(text, 1), "café");
  EXPECT_EQ(found[0].group(text, 2), "12");
  EXPECT_EQ(found[1].group(text, 1), "naïve");
  // A group that took no part in the match is nullopt, which differs from one that matched empty
  // text.
  EXPECT_FALSE(found[1].groups[2].has_value());
  // The offset is 9 because é takes two bytes; counted in UTF-16 units it would be 8.
  EXPECT_EQ(found[1].range.begin, text.find("naïve"));
}

// Byte ranges stay right around characters that take two UTF-16 units or none of ASCII.
TEST(IcuRegex, RangesAroundWideCharacters) {
  auto word = IcuRegex::compile("\\p{L}+");
  // The emoji is no letter, and the invalid byte between ß and é ends a word, so there are three
  // matches, not two.
  std::string text = "\U0001D400b \U0001F600 ß\xffé";
  auto found = word.findAll(text);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].matched(text), "\U0001D400b");
  EXPECT_EQ(found[1].matched(text), "ß");
  EXPECT_EQ(found[2].matched(text), "é");
  EXPECT_TRUE(word.matchesWhole("\U0001D400\U0001D401"));
}

TEST(IcuRegex, FindAllStartingAtGivesFindAllsMatchesThatStartThere) {
  // Matches a word, a space and the same word again, ignoring case. The checks on both sides stop
  // it from matching inside longer words.
  auto repeat =
      IcuRegex::compile("(?<![\\p{L}])(\\p{L}+) \\1(?![\\p{L}])", IcuRegex::caseInsensitive);
  // Four matches: the the, ß SS (equal once case is folded), the first two of the three ands, and
  // ünd ünd. The third and is left without a partner.
  std::string text = "the the cat, ß SS and and and ünd ünd";
  std::vector<std::size_t> starts;
  for (const auto& m : IcuRegex::compile("\\p{L}+").findAll(text))
    starts.push_back(m.range.begin); // every word start: a superset of the match starts
  auto all = repeat.findAll(text);
  auto at = repeat.findAllStartingAt(text, starts);
  ASSERT_EQ(all.size(), 4u);
  // A fatal check, because the loop below indexes both lists by the same number.
  ASSERT_EQ(at.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(at[i].range, all[i].range);
    EXPECT_EQ(at[i].groups, all[i].groups);
  }
  // Starts inside an earlier match are skipped, as findAll moves on past it.
  EXPECT_EQ(repeat.findAllStartingAt(text, {text.find("and"), text.find("and and") + 4}).size(),
            1u);
  EXPECT_TRUE(repeat.findAllStartingAt(text, {}).empty());
}

TEST(IcuRegex, LookBehindBackReferenceAndCaseInsensitivity) {
  auto repeat =
      IcuRegex::compile("(?<![\\p{L}])(\\p{L}+) \\1(?![\\p{L}])", IcuRegex::caseInsensitive);
  // $1 is the first occurrence, so its spelling survives and the repeat goes.
  EXPECT_EQ(repeat.replaceAll("The the report", "$1"), "The report");
  EXPECT_EQ(repeat.replaceAll("Éa éA x", "$1"), "Éa x");
  auto colon = IcuRegex::compile("(?<=\\d):00(?!\\d)");
  // The second :00 is followed by a 5, so the look-ahead rejects it.
  EXPECT_EQ(colon.replaceAll("3:00 and 3:005", ""), "3 and 3:005");
}

TEST(IcuRegex, Templates) {
  auto re = IcuRegex::compile("(a)(b)?");
  struct Case {
    const char* tpl;
    // In the text ax the pattern matches a with group 2 unset, and x stays behind the result. An
    // unset group inserts nothing, a lone $ is literal, and $12 is read as $1 followed by a 2,
    // since there are just two groups.
    const char* want;
  } cases[] = {
      {"[$1]", "[a]x"}, {"$2|", "|x"},   {"\\$1", "$1x"}, {"$12", "a2x"},
      {"$", "$x"},      {"\\\\", "\\x"}, {"$0$0", "aax"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(re.replaceAll("ax", c.tpl), c.want) << c.tpl;
  EXPECT_EQ(re.replaceFirst("a a", "b"), "b a");
}

TEST(IcuRegex, EscapingIsLiteral) {
  for (std::string literal : {"a.b*c", "(x)[y]{z}", "1+1=2?", "\\E$^|", "C++ -> ok", "naïve"}) {
    auto re = IcuRegex::compile(IcuRegex::escape(literal));
    EXPECT_TRUE(re.matchesWhole(literal)) << literal;
    // Templates need their own escaping: a $ or backslash in the literal would otherwise be read
    // as a group reference or an escape.
    EXPECT_EQ(IcuRegex::compile("x").replaceAll("x", IcuRegex::escapeTemplate(literal)), literal);
  }
}

TEST(IcuRegex, SplitKeepsEmptyEdges) {
  // The spaces after a comma belong to the separator, so the third piece is b without a leading
  // space. A comma at either end yields an empty piece.
  auto re = IcuRegex::compile(",\\s*");
  auto pieces = re.split(",a, b,");
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], "");
  EXPECT_EQ(pieces[1], "a");
  EXPECT_EQ(pieces[2], "b");
  EXPECT_EQ(pieces[3], "");
}

TEST(IcuRegex, StepLimitGivesUpDeterministically) {
  // Nested repeats can divide a run of a's in exponentially many ways, and without a final b the
  // engine would try them. The step limit ends that after a fixed amount of work, not after a time
  // that varies by machine.
  auto re = IcuRegex::compile("(a+)+b").withStepLimit(5);
  std::string hostile(40, 'a');
  hostile += 'c';
  bool failed = false;
  EXPECT_TRUE(re.findAll(hostile, &failed).empty());
  EXPECT_TRUE(failed);
  EXPECT_EQ(re.replaceAll(hostile, "x", &failed), hostile); // unchanged, nothing lost
  EXPECT_TRUE(failed);
  // The flag is still true from the call before, so a successful call has to write false to it.
  EXPECT_EQ(re.replaceAll("aab", "x", &failed), "x");
  EXPECT_FALSE(failed);
}

TEST(IcuRegex, RunTimePatternsReportErrors) {
  std::string error;
  EXPECT_FALSE(IcuRegex::tryCompile("(unclosed", IcuRegex::none, &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(IcuRegex::tryCompile("ok").has_value());
}

TEST(IcuRegex, SharedPatternAcrossThreads) {
  // A single compiled pattern serves eight threads at once, so a search must keep its working
  // state out of the shared object.
  static const IcuRegex re = IcuRegex::compile("\\b(\\w+)\\b", IcuRegex::caseInsensitive);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (re.findAll("one two three four").size() != 4)
          ++wrong;
    });
  // Joining comes before the count is read, and before the variables captured by reference go out
  // of scope.
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(IcuRegex, IllFormedUtf8DoesNotCrash) {
  // Two invalid bytes and a three-byte character cut off at the end. A replacement character takes
  // three bytes in UTF-8, so offsets counted in repaired text could run past the original, which
  // the check on range.end would show.
  std::string bad = "ab\xff\xfe cd \xe2\x82";
  auto re = IcuRegex::compile("\\p{L}+");
  auto found = re.findAll(bad);
  for (const auto& m : found)
    EXPECT_LE(m.range.end, bad.size());
  EXPECT_FALSE(found.empty());
}

TEST(TextReplacement, AppliesFromLastToFirstAndSkipsOverlaps) {
  std::string text = "one two three";
  // The list is out of order on purpose of the test: working from the highest range down keeps the
  // lower offsets valid while the text changes length.
  auto out = TextReplacement::applyAll(text, {{{0, 3}, "1"}, {{8, 13}, "3"}, {{4, 7}, "2"}});
  EXPECT_EQ(out, "1 2 3");
  out = TextReplacement::applyAll(text, {{{0, 5}, "X"}, {{4, 7}, "Y"}, {{20, 30}, "Z"}});
  EXPECT_EQ(out, "one Y three"); // the overlapping earlier range and the one outside are skipped
}

TEST(TextFolding, CaseAndDiacritics) {
  EXPECT_EQ(TextFolding::lowercased("ÉCOLE Straße"), "école straße");
  // Upper-casing can add characters: ß becomes SS.
  EXPECT_EQ(TextFolding::uppercased("straße"), "STRASSE");
  EXPECT_EQ(TextFolding::folded("Café Crème",
                                TextFolding::caseInsensitive | TextFolding::diacriticInsensitive),
            "cafe creme");
  // Without the case option the accent goes but the capital C stays.
  EXPECT_EQ(TextFolding::folded("Cafe\xcc\x81", TextFolding::diacriticInsensitive), "Cafe");
  EXPECT_EQ(TextFolding::folded("Straße", TextFolding::caseInsensitive), "strasse");
  EXPECT_EQ(TextFolding::capitalisedFirst("ébc"), "Ébc");
  EXPECT_EQ(TextFolding::capitalisedFirst(""), "");
}

TEST(Graphemes, CountsAndCutsUserPerceivedCharacters) {
  std::string combining = "e\xcc\x81te"; // e + combining acute, t, e
  EXPECT_EQ(Graphemes::count(combining), 3u);
  EXPECT_EQ(Graphemes::prefix(combining, 1), "e\xcc\x81");
  EXPECT_EQ(Graphemes::suffix(combining, 2), "te");
  std::string flags = "\xf0\x9f\x87\xb3\xf0\x9f\x87\xbf!"; // NZ flag, !
  EXPECT_EQ(Graphemes::count(flags), 2u);
  // A carriage return and line feed together count as one character.
  EXPECT_EQ(Graphemes::count("a\r\nb"), 3u);
  EXPECT_EQ(Graphemes::count(""), 0u);
  EXPECT_EQ(Graphemes::prefix("abc", 10), "abc");
  EXPECT_EQ(Graphemes::split("ab").size(), 2u);
}

TEST(CharacterClass, PropertiesOfCharacters) {
  EXPECT_TRUE(CharacterClass::isUppercase("É"));
  // Here the accent is a code point of its own, and the base letter decides the case.
  EXPECT_TRUE(CharacterClass::isUppercase("E\xcc\x81"));
  EXPECT_FALSE(CharacterClass::isUppercase("e\xcc\x81"));
  EXPECT_TRUE(CharacterClass::isLowercase("e\xcc\x81"));
  EXPECT_FALSE(CharacterClass::isUppercase("3"));
  EXPECT_TRUE(CharacterClass::isLetter("ж"));
  EXPECT_FALSE(CharacterClass::isLetter("-"));
  EXPECT_TRUE(CharacterClass::isAlphanumeric(0x301)); // a combining mark
  EXPECT_FALSE(CharacterClass::isAlphanumeric('\''));
  EXPECT_TRUE(CharacterClass::isWhitespace(0xA0));
  EXPECT_TRUE(CharacterClass::isDecimalDigit(0x663)); // Arabic-Indic three
}

TEST(TextTrim, TrimsCodePoints) {
  EXPECT_EQ(TextTrim::whitespace(" \t\nab c\xc2\xa0\n"), "ab c");
  // blanks leaves line breaks alone: the space after the newline goes, then trimming stops at the
  // newline.
  EXPECT_EQ(TextTrim::blanks(" \tab\n "), "ab\n");
  EXPECT_EQ(TextTrim::characters(", a. ;", U" ,;."), "a");
  EXPECT_EQ(TextTrim::whitespace("   "), "");
  EXPECT_EQ(TextTrim::characters("’x’", U"’"), "x");
}
