/*
 * Tests the user's own replacement rules from validation through storage to their use on text.
 * Rules are checked as a set, so one bad rule refuses a save and disables a stored list. The
 * storage tests use fresh settings and write raw bytes under the storage key to imitate edited or
 * damaged data. The last test applies rules from several threads at once.
 */
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/Log.h"

#include <atomic>
#include <fstream>
#include <thread>

using namespace orv;
using namespace orv::PersonalCorrections;
using std::nullopt;

namespace {
// Gives the rules distinct ids in UUID form, which loading insists on. The fixed part has 24
// characters and the padded number 12, so 37 bytes hold the id and its terminator. The counter is
// not synchronised, so rules must be made on one thread.
int nextId = 1;
Rule rule(std::string source, std::string target) {
  char id[37];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", nextId++);
  return {id, std::move(source), std::move(target)};
}
// An empty result means that the rules were accepted.
std::optional<ValidationError> errorOf(const std::vector<Rule>& rules) {
  auto v = validated(rules);
  if (auto* e = std::get_if<ValidationError>(&v))
    return *e;
  return nullopt;
}
// The store keeps raw bytes apart from strings, and corrections are read from bytes alone.
SettingsStore::Bytes bytes(const std::string& s) {
  return {{s.begin(), s.end()}};
}
} // namespace

TEST(PersonalCorrections, ErrorTexts) {
  EXPECT_EQ(description(ValidationError::invalid),
            "Enter different words or phrases, up to 80 characters each.");
  EXPECT_EQ(description(ValidationError::duplicate),
            "A correction for this spelling already exists. Edit it below.");
  EXPECT_EQ(description(ValidationError::limit),
            "You can save up to 100 corrections. Remove one before adding another.");
  EXPECT_EQ(description(ValidationError::overlap),
            "This overlaps another correction; use a direct replacement.");
}

TEST(PersonalCorrections, Validation) {
  std::vector<Rule> hundredOne, hundred;
  for (int i = 0; i < 101; ++i)
    hundredOne.push_back(rule("", "")); // refused by count before any rule is examined
  // Sources end in x and targets in y, so no target contains a source and the hundred rules meet
  // no check but the count.
  for (int i = 0; i < 100; ++i)
    hundred.push_back(rule("word" + std::to_string(i) + "x", "Word" + std::to_string(i) + "y"));
  std::string eighty(80, 'a'), eightyOne(81, 'a');
  // A source may not occur as a word in another rule's target, nor inside a longer target of its
  // own: "york" clashes with "New York", and "cat" with "cat food". A rule that changes case
  // alone, such as "orvindle" to "Orvindle", is allowed. Duplicates ignore case but respect
  // accents, and lengths and equality are judged after trimming.
  struct Case {
    const char* what;
    std::vector<Rule> rules;
    std::optional<ValidationError> expected;
  } cases[] = {
      {"both directions of york", {rule("new yrok", "New York"), rule("yrok", "York")}, nullopt},
      {"case only", {rule("orvindle", "Orvindle")}, nullopt},
      {"overlap with other target",
       {rule("york", "York"), rule("new yrok", "New York")},
       ValidationError::overlap},
      {"own target", {rule("cat", "cat food")}, ValidationError::overlap},
      {"duplicate by case", {rule("Teh", "the"), rule("teh", "The")}, ValidationError::duplicate},
      {"accents differ", {rule("cafe", "coffee house"), rule("café", "coffee shop")}, nullopt},
      {"empty after trim", {rule("  ", "x")}, ValidationError::invalid},
      {"equal", {rule("same", " same ")}, ValidationError::invalid},
      {"81 characters", {rule(eightyOne, "x")}, ValidationError::invalid},
      {"80 characters", {rule(eighty, "x")}, nullopt},
      {"tab inside", {rule("a", "b\tc")}, ValidationError::invalid},
      {"zero-width format char", {rule("a\u200Bb", "c")}, ValidationError::invalid},
      {"101 rules", hundredOne, ValidationError::limit},
      {"100 rules", hundred, nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(c.rules), c.expected) << c.what;
}

TEST(PersonalCorrections, GraphemesNotBytesAreCounted) {
  std::string accented;
  for (int i = 0; i < 80; ++i)
    accented += "e\u0301"; // 80 user-perceived characters, 240 bytes
  EXPECT_EQ(errorOf({rule(accented, "x")}), nullopt);
  // One more plain letter makes 81 characters and crosses the limit.
  EXPECT_EQ(errorOf({rule(accented + "e", "x")}), ValidationError::invalid);
}

TEST(PersonalCorrections, Apply) {
  // The longer source wins whatever the order of the rules: if "yrok" were replaced first, "new
  // yrok" would end as "new York". Sources match whole words without regard to case. Letters,
  // digits and underscores continue a word, so "wifis", "wifi2" and "wifi_2" stay, while an
  // apostrophe or a hyphen ends it. The emoji row checks that positions stay right after a
  // character outside the basic plane.
  struct Case {
    std::vector<Rule> rules;
    std::string input, expected;
  } cases[] = {
      {{rule("new yrok", "New York"), rule("yrok", "York")},
       "we flew to new yrok",
       "we flew to New York"},
      {{rule("yrok", "York"), rule("new yrok", "New York")},
       "yrok and new yrok",
       "York and New York"},
      {{rule("teh", "the")}, "Teh cat ate teh food", "the cat ate the food"},
      {{rule("wifi", "Wi-Fi")}, "wifi's wifis wifi_2", "Wi-Fi's wifis wifi_2"},
      {{rule("wifi", "Wi-Fi")}, "wifi-enabled wifi2", "Wi-Fi-enabled wifi2"},
      {{rule("orvindle", "Orvindle")}, "try orvindle now", "try Orvindle now"},
      {{rule("-x-", "Y")}, "-x--x-", "YY"}, // touching ranges are both replaced
      {{rule("c++", "C++")},
       "I like c++ a lot",
       "I like C++ a lot"}, // pattern characters are literal
      {{rule("$1", "one")}, "costs $1 now", "costs one now"},
      {{rule("naïve", "naive")}, "NAÏVE idea", "naive idea"},
      {{rule("cafe", "café")}, "café cafe", "café café"}, // accents count: café is not cafe
      {{}, "left alone", "left alone"},
      {{rule("x", "$0 \\1")}, "x marks", "$0 \\1 marks"}, // targets are written literally
      {{rule("emoji", "🙂")}, "an emoji 😀 emoji", "an 🙂 😀 🙂"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PersonalCorrections::apply(c.input, c.rules), c.expected) << c.input;
}

TEST(PersonalCorrections, SaveTrimsAndLoadReadsTheValidatedForm) {
  auto defaults = test::freshSettings();
  // Blanks and the newline around both texts must be gone before the rule is stored, not just when
  // it is read.
  auto r = rule("  teh  ", " the\n");
  EXPECT_EQ(save({r}, *defaults), nullopt);
  auto loaded = load(*defaults);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (Rule{r.id, "teh", "the"}));
  auto stored = defaults->bytes(storageKey);
  ASSERT_TRUE(stored);
  // Compares the exact text, so the order of the keys and the lack of spaces are part of the
  // stored format.
  EXPECT_EQ(std::string(stored->data.begin(), stored->data.end()),
            "[{\"id\":\"" + r.id + "\",\"source\":\"teh\",\"target\":\"the\"}]");
  EXPECT_EQ(targetSpellings(*defaults), std::vector<std::string>{"the"});

  // A refused save leaves the store as it was.
  EXPECT_EQ(save({rule("cat", "cat food")}, *defaults), ValidationError::overlap);
  EXPECT_EQ(load(*defaults).size(), 1u);
}

TEST(PersonalCorrections, LoadingBadStoredData) {
  auto defaults = test::freshSettings();
  // A list loads completely or not at all: the second rule of the third row replaces "c" with
  // itself, and the valid first rule is lost with it. The deeply nested row has to be refused
  // without exhausting the stack.
  struct Case {
    const char* what;
    std::string data;
    size_t expected;
  } cases[] = {
      {"valid", R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","source":"a","target":"b"}])", 1},
      {"lower-case id is accepted",
       R"([{"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","source":"a","target":"b"}])", 1},
      {"one invalid rule disables all",
       R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","source":"a","target":"b"},
           {"id":"6F9619FF-8B86-D011-B42D-00C04FC964F0","source":"c","target":"c"}])",
       0},
      {"missing key", R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","source":"a"}])", 0},
      {"bad uuid", R"([{"id":"nope","source":"a","target":"b"}])", 0},
      {"not json", "{{", 0},
      {"not an array", R"({"id":"x"})", 0},
      {"nested too deeply", std::string(100000, '[') + std::string(100000, ']'), 0},
  };
  for (const auto& c : cases) {
    defaults->set(storageKey, bytes(c.data));
    EXPECT_EQ(load(*defaults).size(), c.expected) << c.what;
  }
  // The same key holding a string instead of bytes reads as no corrections, and so does a missing
  // key.
  defaults->set(storageKey, std::string("a string, not data"));
  EXPECT_TRUE(load(*defaults).empty());
  defaults->remove(storageKey);
  EXPECT_TRUE(load(*defaults).empty());
}

TEST(PersonalCorrections, ChangedStoredDataIsNoticed) {
  auto defaults = test::freshSettings();
  EXPECT_EQ(save({rule("teh", "the")}, *defaults), nullopt);
  EXPECT_EQ(load(*defaults)[0].target, "the");
  // Writes past save, straight into the store. A result remembered from the earlier load must not
  // be returned once the stored bytes differ, even if the change is one of case.
  defaults->set(
      storageKey,
      bytes(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","source":"teh","target":"THE"}])"));
  EXPECT_EQ(load(*defaults)[0].target, "THE");
}

TEST(PersonalCorrections, UnreadableStoredValueIsKeptAsideBeforeASave) {
  auto defaults = test::freshSettings();
  std::vector<std::string> lines;
  // The sink captures a local vector by reference, so it has to be removed before the test can
  // leave, which includes leaving through a failed assertion.
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  const std::string broken = R"([{"id":"bad","source":"hand","target":"written"}])";
  defaults->set(storageKey, bytes(broken));
  EXPECT_EQ(save({rule("teh", "the")}, *defaults), nullopt);
  Log::setSink({});
  std::vector<std::filesystem::path> aside;
  // The copy lies beside the settings file, and its name starts with the storage key. It must hold
  // the unreadable bytes unchanged, so that rules written by hand can be recovered.
  for (const auto& e : std::filesystem::directory_iterator(defaults->file().parent_path()))
    if (e.path().filename().string().rfind(std::string(storageKey) + ".unreadable-", 0) == 0)
      aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0]);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, broken);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[Corrections] stored corrections could not be read", 0), 0u);
  EXPECT_EQ(load(*defaults).size(), 1u);

  // A readable value is simply replaced.
  EXPECT_EQ(save({rule("yrok", "York")}, *defaults), nullopt);
  // The count stays at one because the value replaced by this second save could be read.
  size_t count = 0;
  for (const auto& e : std::filesystem::directory_iterator(defaults->file().parent_path()))
    count += e.path().filename().string().find(".unreadable-") != std::string::npos;
  EXPECT_EQ(count, 1u);
}

TEST(PersonalCorrections, MatcherCacheIsBoundedAndConcurrentUseIsSafe) {
  // Asks for 1001 different words in a row. A matcher must come back for each of them, however
  // many the cache keeps.
  for (int i = 0; i < 1001; ++i)
    ASSERT_TRUE(wordMatcher("word" + std::to_string(i)));
  std::vector<std::thread> threads;
  // Built before the first thread starts, since the rule helper changes a plain counter. The
  // threads then just read the rules.
  std::vector<Rule> rules{rule("teh", "the"), rule("yrok", "York")};
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        wordMatcher("thread" + std::to_string(t) + "-" + std::to_string(i));
        if (PersonalCorrections::apply("teh yrok", rules) != "the York")
          ++wrong;
      }
    });
  // The threads use the rules and the counter by reference, so they must finish before the result
  // is read and before those locals go away.
  for (auto& th : threads)
    th.join();
  EXPECT_EQ(wrong, 0);
}
