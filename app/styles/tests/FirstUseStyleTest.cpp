// The first-use records, the coding test, the paste hints and the habit chips, each read from
// and written to a settings file of the test's own.
#include "app/styles/FirstUseStyle.h"
#include "app/dictation/testing/DictationTestSupport.h"

namespace orv::first_use_style_test {
namespace {

using Keys = std::vector<std::string>;

TEST(FirstUseStyleTest, AskedRecordIsASortedSetOfKeys) {
  auto settings = test::freshSettings();
  // Nothing left after dropping the empty keys: the record is not even created.
  FirstUseStyle::markAsked({"", ""}, *settings);
  EXPECT_FALSE(settings->contains(FirstUseStyle::askedKey));
  EXPECT_FALSE(FirstUseStyle::wasAsked({"a"}, *settings));

  settings->set(FirstUseStyle::askedKey, Keys{"c", "a"});
  FirstUseStyle::markAsked({"b", "a", ""}, *settings);
  EXPECT_EQ(settings->stringList(FirstUseStyle::askedKey), (Keys{"a", "b", "c"}));
  EXPECT_TRUE(FirstUseStyle::wasAsked({"zz", "b"}, *settings));
  EXPECT_FALSE(FirstUseStyle::wasAsked({}, *settings));
  EXPECT_FALSE(FirstUseStyle::wasAsked({"d"}, *settings));

  // One text written two ways (composed and decomposed) is one key.
  FirstUseStyle::markAsked({"caf\u00e9.app", "cafe\u0301.app"}, *settings);
  EXPECT_EQ(settings->stringList(FirstUseStyle::askedKey)->size(), 4u);
  EXPECT_TRUE(FirstUseStyle::wasAsked({"cafe\u0301.app"}, *settings));

  // A mistyped record reads as empty and is replaced by the next write.
  settings->set(FirstUseStyle::askedKey, int64_t(4));
  EXPECT_FALSE(FirstUseStyle::wasAsked({"a"}, *settings));
  FirstUseStyle::markAsked({"x"}, *settings);
  EXPECT_EQ(settings->stringList(FirstUseStyle::askedKey), (Keys{"x"}));
}

TEST(FirstUseStyleTest, ExplicitPicksAreReadLikeTheAskedRecord) {
  auto settings = test::freshSettings();
  EXPECT_FALSE(FirstUseStyle::hasExplicitPick({"com.example.app"}, *settings));
  FirstUseStyle::markExplicitPick({"com.example.app"}, *settings);
  EXPECT_TRUE(FirstUseStyle::hasExplicitPick({"other", "com.example.app"}, *settings));
  EXPECT_FALSE(FirstUseStyle::hasExplicitPick({}, *settings));
  // The two records are separate.
  EXPECT_FALSE(FirstUseStyle::wasAsked({"com.example.app"}, *settings));
}

TEST(FirstUseStyleTest, RememberedApplications) {
  auto settings = test::freshSettings();
  FirstUseStyle::rememberApp("", "Nameless", *settings);
  EXPECT_FALSE(settings->contains(FirstUseStyle::appsKey));

  FirstUseStyle::rememberApp("org.example.Mail", "Mail", *settings);
  FirstUseStyle::rememberApp("org.example.Chat", "Chat", *settings);
  FirstUseStyle::rememberApp("org.example.Mail", "Mail Two", *settings);
  auto record = settings->dictionary(FirstUseStyle::appsKey);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->entries,
            (nlohmann::json{{"org.example.Mail", "Mail Two"}, {"org.example.Chat", "Chat"}}));

  // One value that is not a string spoils the record: only the new entry is kept.
  record->entries["org.example.Bad"] = 3;
  settings->set(FirstUseStyle::appsKey, *record);
  FirstUseStyle::rememberApp("org.example.New", "New", *settings);
  EXPECT_EQ(settings->dictionary(FirstUseStyle::appsKey)->entries,
            (nlohmann::json{{"org.example.New", "New"}}));
}

TEST(FirstUseStyleTest, CodingTargets) {
  EXPECT_EQ(FirstUseStyle::codingPrefixes().size(), 14u);
  struct Case {
    std::optional<std::string> bundle;
    std::optional<std::string> summary;
    bool coding;
  } cases[] = {
      {"com.microsoft.VSCodeInsiders", std::nullopt, true}, // a longer id of the same family
      {"com.apple.Terminal", std::nullopt, true},
      {"com.apple.dt.Xcode", "Code", true},
      {"io.alacritty", std::nullopt, true},
      {"", "Task prompt", true},
      {std::nullopt, "Task prompt", true},
      {"com.apple.mail", std::nullopt, false},
      {"com.apple.mail", "Task prompts", false},
      {"com.apple.terminal", std::nullopt, false}, // case counts
      {"", std::nullopt, false},
      {std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstUseStyle::isCodingTarget(c.bundle, c.summary), c.coding)
        << c.bundle.value_or("(none)") << " / " << c.summary.value_or("(none)");
}

TEST(FirstUseStyleTest, PasteHints) {
  EXPECT_EQ(FirstUseStyle::pasteHint(FirstUseStyle::PasteKind::other),
            "Ctrl+V to paste something you wrote");
  EXPECT_EQ(FirstUseStyle::pasteHint(FirstUseStyle::PasteKind::email),
            "Ctrl+V to paste an email you wrote");
  EXPECT_EQ(FirstUseStyle::pasteHint(FirstUseStyle::PasteKind::message),
            "Ctrl+V to paste a message you wrote");
}

TEST(FirstUseStyleTest, NamesAndSignOffs) {
  struct NameCase {
    std::string line;
    bool name;
  } names[] = {
      {"Sam", true},
      {"Mary-Jane O'Neil", true},
      {"Sam.", true},
      {"sam", false},
      {"Sam Lee Jones", false},
      {"Sam2", false},
      {"Sam lee", false},
      {"", false},
      {"Abcdefghijklmnopqrstuvwxyz", false},
      {"\u00c9lodie", true},
  };
  for (const auto& c : names)
    EXPECT_EQ(FirstUseStyle::looksLikeName(c.line), c.name) << c.line;

  struct SignOffCase {
    std::string sample;
    std::optional<std::string> signOff;
  } signOffs[] = {
      {"Can we move it to Friday?\nCheers,\nSam", "Cheers, Sam"},
      {"Can we move it to Friday?\nCheers,\nsam", std::nullopt},
      {"See you then\nThanks!", "Thanks!"},
      {"See you then\nThanks, talk Friday", "Thanks, talk Friday"},
      {"See you then\nThanks, talk to you on Friday", std::nullopt}, // five words
      {"See you then\nBest wishes to all", "Best wishes to all"},
      {"Thanks", std::nullopt}, // one line
      {"See you then\nSounds good", std::nullopt},
  };
  for (const auto& c : signOffs)
    EXPECT_EQ(FirstUseStyle::signOff(c.sample), c.signOff) << c.sample;
}

TEST(FirstUseStyleTest, Openers) {
  // A greeting of nine words, or of 41 characters, is passed over for the next sample.
  const std::string nineWords = "Hi there everyone, hope you are all doing well\nok";
  const std::string longLine = "Hello to the whole team at the office!!!!\nok";
  ASSERT_EQ(longLine.find('\n'), 41u);
  EXPECT_EQ(FirstUseStyle::opener({nineWords, longLine, "Hey Sam\nok"}), "Hey Sam");
  EXPECT_EQ(FirstUseStyle::opener({nineWords, longLine}), std::nullopt);
  EXPECT_EQ(FirstUseStyle::opener({"So about Friday\nok"}), std::nullopt);
  EXPECT_EQ(FirstUseStyle::opener({"\n\n", "good   morning all"}), "good   morning all");
}

std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += i ? " w" : "w";
  return text;
}

TEST(FirstUseStyleTest, Shapes) {
  struct Case {
    std::vector<std::string> samples;
    bool linePerThought;
    std::optional<std::string> chip;
  } cases[] = {
      // Two paragraphs of five words and one of two: several paragraphs, averaging five.
      {{words(5) + "\n\n" + words(5) + "\n\nok then"}, false, "Short paragraphs"},
      {{words(5) + "\n\n" + words(5) + "\n\nok then"}, true, "Short paragraphs"},
      {{words(45) + "\n\n" + words(45)}, false, "Short paragraphs"},
      {{words(80) + "\n\n" + words(80)}, false, "Long paragraphs"},
      // Between the two bands there is no shape, not even one thought per line.
      {{words(60) + "\n\n" + words(60)}, true, std::nullopt},
      // One paragraph: one thought per line when learnt, else short or nothing.
      {{"Hey Sam\nare we still on for Friday?"}, true, "One thought per line"},
      {{"Hey Sam\nare we still on for Friday?"}, false, "Short and to the point"},
      {{words(30), words(3)}, false, "Short and to the point"},
      {{words(31), words(3)}, false, std::nullopt},
      // Three short paragraphs count as several, but none is long enough to average.
      {{"a b\n\nc d\n\ne f"}, false, "Short and to the point"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstUseStyle::shapeChip(c.samples, c.linePerThought), c.chip)
        << c.samples.front().substr(0, 40);
}

TEST(FirstUseStyleTest, Chips) {
  // Blank samples give nothing; any other sample at least the emoji chip.
  EXPECT_TRUE(FirstUseStyle::chips({"", " \r\n "}, "Sam").empty());
  const auto plain = FirstUseStyle::chips({"  \r\nSo about the plan for the launch\r\n"}, "Sam");
  EXPECT_NE(std::find(plain.begin(), plain.end(), "No emojis"), plain.end());

  // A greeting line and a short question: opener, then the shape, then no emojis.
  const auto greeted = FirstUseStyle::chips({"Hey Sam\nAre we still on for Friday?"}, "Alex");
  ASSERT_GE(greeted.size(), 3u);
  EXPECT_EQ(greeted[0], "Opens \u201CHey Sam\u201D");
  EXPECT_TRUE(greeted[1] == "Short and to the point" || greeted[1] == "One thought per line");

  // A sign-off with a signed name, emojis, and one "!" (no exclamation chip) or two.
  const auto signed1 =
      FirstUseStyle::chips({"The deck is ready for review now 🎉\nCheers,\nSam"}, "Sam");
  EXPECT_NE(std::find(signed1.begin(), signed1.end(), "Ends \u201CCheers, Sam\u201D"),
            signed1.end());
  EXPECT_NE(std::find(signed1.begin(), signed1.end(), "Uses emojis 🎉"), signed1.end());
  const auto one = FirstUseStyle::chips({"Lovely to see you today!"}, "");
  EXPECT_EQ(std::find(one.begin(), one.end(), "Uses exclamation marks"), one.end());
  const auto two = FirstUseStyle::chips({"Lovely to see you today!", "See you soon!"}, "");
  EXPECT_EQ(two.back(), "Uses exclamation marks");

  // Opener, shape, sign-off, emoji and British spelling: five chips, no exclamation test.
  const auto full =
      FirstUseStyle::chips({"Hi Jo\nLove the colour of the new logo!! 😀\nCheers,\nSam"}, "Sam");
  ASSERT_EQ(full.size(), 5u);
  EXPECT_EQ(full[0], "Opens \u201CHi Jo\u201D");
  EXPECT_EQ(full[2], "Ends \u201CCheers, Sam\u201D");
  EXPECT_EQ(full[3], "Uses emojis 😀");
  EXPECT_EQ(full[4], "British spelling");
}

} // namespace
} // namespace orv::first_use_style_test
