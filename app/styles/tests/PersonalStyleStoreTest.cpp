// The personal style store on real files in a test folder: the switch, duplicates, caps, pasted
// samples, ranking, the file's form, damaged files, forgetting, and the voice description.
#include "app/styles/PersonalStyleStore.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/AtomicFile.h"
#include "base/ManualClock.h"

#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

using Source = StyleExample::Source;

// Gives exactly the asked number of characters, cutting the last word if needed and ending with a
// full stop: 400 of "alpha " end in "alp.". The count must be at least 1 and the word not empty,
// or back() has no character to set or the loop never ends.
std::string repeatedWords(size_t characters, const std::string& word = "word ") {
  std::string out;
  while (out.size() < characters)
    out += word;
  out.resize(characters);
  out.back() = '.';
  return out;
}

class PersonalStyleStoreTest : public ::testing::Test {
protected:
  // Built on first use, so a test can put files in the folder before the store exists. Later calls
  // give the same object, with whatever it holds in memory.
  PersonalStyleStore& store() {
    if (!store_)
      store_ = std::make_unique<PersonalStyleStore>(folder, *settings, clock);
    return *store_;
  }
  // A store that reads the files afresh, as at the next start.
  PersonalStyleStore reopened() { return PersonalStyleStore(folder, *settings, clock); }
  // The raw text is left empty. secondsAgo sets the date back, which lets a test choose the order
  // by age without moving the clock.
  StyleExample example(const std::string& styled, const std::string& key, Source source,
                       int secondsAgo = 0) {
    return {"", styled, key, source, clock.wallNow() - std::chrono::seconds(secondsAgo)};
  }
  std::vector<std::string> styledOf(const std::vector<StyleExample>& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
      out.push_back(e.styled);
    return out;
  }

  // A folder below the temporary one, so the store has to make it itself. The test of the file
  // modes relies on that.
  std::filesystem::path folder = test::tempFolder("personal") / "Orvindle";
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  ManualClock clock;
  // Declared last and so destroyed first, before the settings and the clock it was built with.
  std::unique_ptr<PersonalStyleStore> store_;
};

TEST_F(PersonalStyleStoreTest, TheSwitchIsOnUnlessItHoldsFalse) {
  struct SwitchRow {
    std::optional<SettingsStore::Value> value;
    bool on;
  };
  // Only a stored false or the integer 0 turns the feature off. No value, another number or a
  // text, even "NO", leaves it on.
  const std::vector<SwitchRow> rows = {
      {std::nullopt, true}, {true, true},       {false, false},           {int64_t(0), false},
      {int64_t(1), true},   {int64_t(7), true}, {std::string("NO"), true}};
  for (const auto& row : rows) {
    if (row.value)
      settings->set(PersonalStyleStore::enabledKey, *row.value);
    else
      settings->remove(PersonalStyleStore::enabledKey);
    // The store is the same object for all rows, so it has to follow the setting as it changes and
    // not keep the value from its construction.
    EXPECT_EQ(store().isEnabled(), row.on);
    EXPECT_EQ(isPersonalStyleEnabled(*settings), row.on);
  }
  settings->set(PersonalStyleStore::enabledKey, false);
  // With the switch on, this sample would be long enough to be kept. The 0 comes from the switch
  // alone.
  EXPECT_EQ(store().addPasted(repeatedWords(100), ""), 0);
  store().add(example("Thanks for the notes.", "com.example.Mail", Source::edit));
  store().saveVoiceProfile("You write briefly.");
  EXPECT_FALSE(std::filesystem::exists(store().fileURL()));
  EXPECT_FALSE(std::filesystem::exists(store().profileURL()));
  EXPECT_TRUE(store().examples("pasted", 3).empty());
  EXPECT_EQ(store().exampleCount(), 0);
  EXPECT_FALSE(store().voiceSummary(std::nullopt));
}

TEST_F(PersonalStyleStoreTest, ATextEqualUpToCaseAndPunctuationReplacesOnlyItsOwnKey) {
  store().add(example("thanks", "a", Source::edit, 10));
  store().add(example("thanks", "b", Source::edit, 10));
  // Trimmed and normalized this equals "thanks", so it takes the place of the older text under key
  // a. The stored form keeps its capital and exclamation mark, and the equal text under key b
  // stays.
  store().add(example("  Thanks!\n", "a", Source::edit));
  EXPECT_EQ(styledOf(store().examples("a", 5)), std::vector<std::string>{"Thanks!"});
  EXPECT_EQ(styledOf(store().examples("b", 5)), std::vector<std::string>{"thanks"});
  EXPECT_EQ(store().exampleCount(), 2);
  store().add(example(" \n ", "a", Source::edit)); // nothing left after trimming
  EXPECT_EQ(store().exampleCount(), 2);
}

TEST_F(PersonalStyleStoreTest, CapsDropTheOldestOfTheKeyAndThenOfAll) {
  // Text i is dated 1000 - i seconds back, so text 0 is the oldest. The 41st text goes over the
  // limit of 40 for one key and pushes it out.
  for (int i = 0; i < 41; ++i)
    store().add(example("key text " + std::to_string(i), "k", Source::edit, 1000 - i));
  EXPECT_EQ(store().exampleCount("k"), 40);
  auto kept = styledOf(store().examples("k", 100));
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "key text 0"), 0);
  EXPECT_EQ(kept.front(), "key text 40");
  // 300 in all over other keys, then one more: the oldest of all goes.
  for (int i = 0; i < 261; ++i)
    store().add(
        example("other " + std::to_string(i), "o" + std::to_string(i % 10), Source::edit, 900 - i));
  EXPECT_EQ(store().exampleCount(), 300);
  EXPECT_EQ(store().exampleCount("k"), 39); // key text 1, the oldest, is gone
  // A fresh store finds the same 300, so the limits hold for the file as well as for the memory.
  EXPECT_EQ(reopened().exampleCount(), 300);
}

TEST_F(PersonalStyleStoreTest, PastedSamplesArePiecesUnderTheirKey) {
  EXPECT_EQ(store().addPasted("nineteen characters", ""), 0); // 19 characters
  EXPECT_FALSE(std::filesystem::exists(store().fileURL()));
  const std::string a = repeatedWords(400, "alpha "), b = repeatedWords(400, "bravo ");
  // Two paragraphs of 400 characters do not fit together in one piece of 600, so they stay apart.
  // Windows line ends separate paragraphs just as plain ones do, and an empty key files the
  // samples under "pasted".
  EXPECT_EQ(store().addPasted(a + "\r\n\r\n" + b, ""), 2);
  EXPECT_EQ(store().addPasted(a + "\n\n" + b, ""), 2); // the same again replaces
  EXPECT_EQ(store().exampleCount("pasted"), 2);
  EXPECT_TRUE(store().hasPastedSamples("pasted"));
  EXPECT_FALSE(store().hasPastedSamples("com.example.Mail"));
  // An empty key means "pasted" when samples are added, but not when they are asked for here.
  EXPECT_FALSE(store().hasPastedSamples(""));
  // Any key sees them, after its own pasted samples and edits; dated 1 ms apart, in order.
  store().addPasted(repeatedWords(100, "own "), "mail");
  store().add(example("An edit of my own words.", "mail", Source::edit));
  EXPECT_EQ(
      styledOf(store().examples("mail", 4)),
      (std::vector<std::string>{repeatedWords(100, "own "), "An edit of my own words.", b, a}));
  const std::string c = repeatedWords(100, "charlie "), d = repeatedWords(100, "delta ");
  // 100 + 2 + 100 characters fit in one piece, so short paragraphs are joined and the count is 1.
  // The three line breaks come back as a single blank line.
  EXPECT_EQ(store().addPasted(c + "\n\n\n" + d, "k"), 1);
  EXPECT_EQ(styledOf(store().examples("k", 1)), std::vector<std::string>{c + "\n\n" + d});
}

TEST_F(PersonalStyleStoreTest, LongParagraphsAreCutAtSentences) {
  std::string paragraph;
  for (int i = 0; paragraph.size() < 1500; ++i)
    paragraph += "This is sentence number " + std::to_string(i) + " of a long paragraph. ";
  const auto pieces = PersonalStyleStore::pieces("Short opener.\n\n" + paragraph);
  // At most 600 characters go in a piece, so 1500 or more need at least three.
  ASSERT_GE(pieces.size(), 3u);
  // Once a long paragraph is being cut into sentences, the short one before it joins the first
  // piece with a space and not a blank line.
  EXPECT_TRUE(pieces.front().starts_with("Short opener. This is sentence number 0"));
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), 600u);
    EXPECT_TRUE(p.ends_with("paragraph.")) << p;
  }
  // A single sentence has no earlier place to cut. With five characters a word, the 600th is a
  // space, so trimming leaves 599. The other 300 characters are dropped and do not become a second
  // piece.
  const std::string sentence = repeatedWords(900);
  // Its first 600 characters, trimmed as every piece is.
  EXPECT_EQ(PersonalStyleStore::pieces(sentence),
            std::vector<std::string>{sentence.substr(0, 599)});
}

TEST_F(PersonalStyleStoreTest, ExamplesAreRankedForTheKey) {
  // One second newer than the edit below, yet ranked after it: the source counts before the date.
  store().add(example("A field context of mine here.", "k", Source::fieldContext, 1));
  store().add(example("An edit that I made myself.", "k", Source::edit, 2));
  store().addPasted("The older pasted sample I gave.", "k");
  // Gives the two pasted samples different dates, so that the newer one is sure to come first.
  clock.advanceSeconds(5);
  store().addPasted("The newer pasted sample I gave.", "k");
  store().add(example("An edit in another application.", "x", Source::edit));
  store().add(example("A context in another application.", "x", Source::fieldContext));
  EXPECT_EQ(
      styledOf(store().examples("k", 3)),
      (std::vector<std::string>{"The newer pasted sample I gave.",
                                "The older pasted sample I gave.", "An edit that I made myself."}));
  // More are asked for than the key has. Its own four come back, and the two under x do not fill
  // the gap.
  EXPECT_EQ(store().examples("k", 10).size(), 4u); // other keys never come back
  EXPECT_TRUE(store().examples("k", 0).empty());
}

TEST_F(PersonalStyleStoreTest, TheFileIsCompactOwnerOnlyAndReadBack) {
  // A fixed whole second, because the date in the file is written without fractions and is
  // compared as text below.
  clock.setWallNow(std::chrono::system_clock::from_time_t(1746091800)); // 2025-05-01T09:30:00Z
  store().add({"what i said", "What I wrote.", "mail", Source::edit, clock.wallNow()});
  auto text = readWholeFile(store().fileURL());
  ASSERT_TRUE(text);
  // The whole text is compared, so the form is fixed: no spaces, and the field names in
  // alphabetical order.
  EXPECT_EQ(*text, R"([{"appKey":"mail","date":"2025-05-01T09:30:00Z","raw":"what i said",)"
                   R"("source":"edit","styled":"What I wrote."}])");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions. Group and others may neither
  // open the folder nor read the file.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(store().fileURL().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto again = reopened();
  EXPECT_EQ(again.examples("mail", 1),
            (std::vector<StyleExample>{
                {"what i said", "What I wrote.", "mail", Source::edit, clock.wallNow()}}));
}

TEST_F(PersonalStyleStoreTest, AFileThatDoesNotDecodeReadsEmptyAndIsKeptAside) {
  // Every field is there and only the source is one the store does not know. That single entry
  // makes the whole file unreadable.
  const std::string bad = R"([{"raw":"","styled":"x","appKey":"k","source":"import",)"
                          R"("date":"2025-05-01T09:30:00Z"}])";
  // No store exists yet at this point, so the test has to make the folder for its damaged files.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "personal-style.json") << bad;
  std::ofstream(folder / "personal-voice.json") << R"({"text":"You write."})"; // no date
  EXPECT_EQ(store().exampleCount(), 0);
  EXPECT_FALSE(store().voiceProfileText());
  // Writing must work again after damage, and must not overwrite the damaged file: it is still in
  // the folder under a name with ".corrupt-".
  store().add(example("A new example after the damage.", "k", Source::edit));
  store().saveVoiceProfile("You write warmly.");
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      ++aside;
  // One for the examples and one for the voice description.
  EXPECT_EQ(aside, 2);
  EXPECT_EQ(reopened().exampleCount(), 1);
  EXPECT_EQ(reopened().voiceProfileText(), "You write warmly.");
}

// An immutable folder: its files can be emptied but not deleted, also by root.
bool makeImmutable(const std::filesystem::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  int flags = 0;
  // The present flags are read first, so that only the one bit changes and the others are written
  // back as they were. If reading fails, nothing is written.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  // False also where the file system has no such flag or the process lacks the right to set it.
  // The caller then needs another way.
  return done;
}

TEST_F(PersonalStyleStoreTest, ForgottenExamplesStayGoneWhenTheFilesCannotBeDeleted) {
  store().add(example("Something I wrote once.", "k", Source::edit));
  store().saveVoiceProfile("You write plainly.");
  const bool immutable = makeImmutable(folder, true);
  // Without write permission on the folder, an ordinary user cannot delete the files in it. Root
  // is not held back by these bits, so for root the test is skipped.
  if (!immutable && ::geteuid() != 0)
    ::chmod(folder.c_str(), 0500);
  else if (!immutable)
    GTEST_SKIP() << "cannot make a folder whose files cannot be deleted here";
  store().forget();
  // Looked up while the folder is still locked but checked only after it is unlocked, so a failed
  // check cannot leave behind a folder that nobody can clean up.
  const bool stillThere = std::filesystem::exists(store().fileURL());
  if (immutable)
    makeImmutable(folder, false);
  else
    ::chmod(folder.c_str(), 0700);
  // Shows that deleting really failed. Otherwise the checks below would pass without testing that
  // the files are emptied.
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(store().examples("k", 3).empty());
  EXPECT_FALSE(store().voiceSummary("k"));
  // A new store knows only what is on disk, so this shows that the contents are gone there too and
  // not just from memory.
  auto next = reopened();
  EXPECT_EQ(next.exampleCount(), 0);
  EXPECT_FALSE(next.voiceProfileText());
  // The emptied file reads as empty and is not moved aside.
  next.add(example("Written after forgetting.", "k", Source::edit));
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
}

TEST_F(PersonalStyleStoreTest, AppKeysOfDestinations) {
  struct KeyRow {
    std::optional<NoteSourceContext> source;
    std::string key;
  };
  const std::vector<KeyRow> rows = {
      {NoteSourceContext{"Chrome", "com.google.Chrome", "WWW.Example.COM"}, "example.com"},
      {NoteSourceContext{"Chrome", "com.google.Chrome", "www."}, "com.google.Chrome"},
      {NoteSourceContext{"  Editor\t ", std::nullopt, std::nullopt}, "editor"},
      {NoteSourceContext{"Mail", "", ""}, "mail"},
      {NoteSourceContext{" \t", std::nullopt, std::nullopt}, "unknown"},
      {std::nullopt, "unknown"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(PersonalStyleStore::appKey(row.source), row.key);
}

TEST_F(PersonalStyleStoreTest, EditsWorthKeeping) {
  struct EditRow {
    std::string pasted, candidate;
    std::optional<std::string> edited;
  };
  // A candidate is refused when it differs only in spacing, is empty, or has a length too far from
  // the pasted text to be an edit of it. 9 characters for 3 is already too long.
  const std::vector<EditRow> edits = {
      {"see you soon", "see  you   soon ", std::nullopt},
      {"see you soon", " see you soon\n", std::nullopt},
      {"see you soon", "", std::nullopt},
      {"see you later today", "se", std::nullopt}, // a tenth as long
      {"see you soon", "see you tomorrow", "see you tomorrow"},
      {"abc", "abcdefghi", std::nullopt}, // exactly 3 times as long
  };
  for (const auto& row : edits)
    EXPECT_EQ(PersonalStyleStore::editedText(row.pasted, row.candidate), row.edited)
        << row.candidate;
  struct MeaningRow {
    std::string before, after;
    bool meaningful;
  };
  // Texts are compared as normalized words, so case and punctuation do not count. One added word
  // is too little and two are enough; "can" to "cannot" is one word out and one in. A text with no
  // words left is no edit.
  const std::vector<MeaningRow> meanings = {{"Meet at 5", "meet at 5.", false},
                                            {"I can come", "I cannot come", true},
                                            {"ok", "ok thanks", false},
                                            {"ok", "ok thanks you", true},
                                            {"Hello, World!", "...", false}};
  for (const auto& row : meanings)
    EXPECT_EQ(PersonalStyleStore::isMeaningfulEdit(row.before, row.after), row.meaningful)
        << row.after;
  // The comma and the space after it become one space, and the mark at the end leaves nothing
  // behind.
  EXPECT_EQ(PersonalStyleStore::normalized("Hello, World!"), "hello world");
  // An apostrophe separates words like other punctuation, so a contraction becomes two.
  EXPECT_EQ(PersonalStyleStore::normalized("don't"), "don t");
}

TEST_F(PersonalStyleStoreTest, TheVoiceSummaryPrefersTheProfile) {
  EXPECT_FALSE(store().voiceSummary("k"));
  store().add(example("Hi Sam, see you there. Cheers", "k", Source::edit));
  store().add(example("Hi Jo, it went fine. Cheers", "k", Source::edit, 1));
  // These ten have 14 words each, while the two texts under k are made of short sentences and sign
  // off. The summary below says "medium" and mentions no sign-off, which only fits when all twelve
  // are read.
  for (int i = 0; i < 10; ++i)
    store().add(example("Dear team, the report for week " + std::to_string(i) +
                            " is attached and ready for review now.",
                        "x", Source::edit, 10 + i));
  // Two of the key's own: all twelve texts decide (ten open with "dear").
  auto summary = store().voiceSummary("k");
  ASSERT_TRUE(summary);
  EXPECT_EQ(*summary, "Writes with medium sentences, opens with a greeting, rarely exclaims.");
  const std::string long_(450, 'w');
  // 450 characters are cut to 400 when saved, and the summary gives the first 200 of those. From
  // here on the saved description is used in place of the traits worked out from the examples.
  store().saveVoiceProfile(long_);
  EXPECT_EQ(store().voiceProfileText(), long_.substr(0, 400));
  EXPECT_EQ(store().voiceSummary("k"), long_.substr(0, 200));
  EXPECT_EQ(reopened().voiceProfileText(), long_.substr(0, 400));
}

TEST(HeuristicVoiceSummaryTest, TraitsOfTheTexts) {
  // No summary becomes "(none)", so that each row can hold a plain string.
  auto summary = [](const std::vector<std::string>& texts) {
    return PersonalStyleStore::heuristicVoiceSummary(texts).value_or("(none)");
  };
  // Nine and eighteen words a sentence both count as medium, and the row with nineteen is long,
  // which fixes the upper edge.
  const std::string nine = "One two three four five six seven eight nine.";
  const std::string eighteen = "A b c d e f g h i j k l m n o p q r.";
  struct TraitRow {
    std::vector<std::string> texts;
    std::string summary;
  };
  // Several traits need enough evidence. "No greeting" appears with three texts but not with two.
  // One exclamation in four sentences is worth a mention, one in five is neither used nor rare.
  // With both "do not" and "don't" present, nothing is said about contractions.
  const std::vector<TraitRow> rows = {
      {{" ", "\n\n"}, "(none)"},
      {{}, "(none)"},
      {{nine}, "Writes with medium sentences, rarely exclaims."},
      {{eighteen}, "Writes with medium sentences, rarely exclaims."},
      {{"A b c d e f g h i j k l m n o p q r s."}, "Writes with long sentences, rarely exclaims."},
      {{"hi there. ok then. cheers", "hi you. fine. cheers", "hi all. sure. cheers"},
       "Writes with short sentences, opens with a greeting, signs off, rarely exclaims, often "
       "lowercase."},
      {{"Sure thing.", "Fine by me.", "Sounds good."},
       "Writes with short sentences, no greeting, rarely exclaims."},
      {{"Sure thing.", "Fine by me."}, "Writes with short sentences, rarely exclaims."},
      {{"One! Two. Three. Four."}, "Writes with short sentences, uses exclamation marks."},
      {{"One! Two. Three. Four. Five."}, "Writes with short sentences."},
      {{"I don't know."}, "Writes with short sentences, rarely exclaims, uses contractions."},
      {{"I do not know."}, "Writes with short sentences, rarely exclaims, avoids contractions."},
      {{"I do not know. I don't."}, "Writes with short sentences, rarely exclaims."},
      {{"Hi (really); yes \xF0\x9F\x98\x80 I'm in! thanks"},
       "Writes with short sentences, opens with a greeting, signs off, uses exclamation marks, "
       "uses semicolons or brackets, uses emoji, uses contractions."},
  };
  for (const auto& row : rows)
    EXPECT_EQ(summary(row.texts), row.summary) << row.texts.size();
  // Shows every positive trait at once to get a very long summary, which must still fit in 200
  // characters without losing a trait.
  std::vector<std::string> every(
      3, "hey there and here is a long line of many words for you to read today and tomorrow "
         "and the day after that and then some more words to make the line really long indeed "
         "(now); it's \xF0\x9F\x98\x80 great! cheers");
  const auto all = summary(every);
  EXPECT_LE(all.size(), 200u);
  EXPECT_EQ(all, "Writes with long sentences, opens with a greeting, signs off, uses exclamation "
                 "marks, uses semicolons or brackets, uses emoji, uses contractions, often "
                 "lowercase.");
}

} // namespace
} // namespace orv
