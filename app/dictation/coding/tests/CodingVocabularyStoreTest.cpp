// The coding vocabulary: counting, ranking, pruning, the file and its debounced saves.
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/ManualClock.h"
#include "common/MeetingDateCoding.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

using namespace orv;
namespace fs = std::filesystem;

namespace {

constexpr double vocabularyDay = 86400;

// Runs each store on a temporary data folder with one manual clock as both time source and save
// timer, so the save delay passes only when a test advances it. Loads and saves still go through
// the store's own queue, so a test has to flush or wait for that queue before it looks at the
// file.
class CodingVocabularyStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    dataHome_ = test::tempFolder("vocabulary");
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // Must follow the setenv above, because the default path is derived from the XDG data folder.
    file_ = CodingVocabularyStore::defaultFileURL();
  }

  std::unique_ptr<CodingVocabularyStore> makeStore() {
    return std::make_unique<CodingVocabularyStore>(file_, clock_, &clock_);
  }

  void writeFile(const std::string& text) {
    // An ofstream does not create folders and would fail silently without this one. The temporary
    // stream closes at the end of its statement, so the text is on file before a store reads it.
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }

  // The stored entries as identifier -> hits.
  std::map<std::string, int64_t> storedHits() {
    std::ifstream in(file_);
    std::map<std::string, int64_t> out;
    // Parsing throws when the file is missing, so a save that never happened fails the test
    // instead of passing for an empty map.
    for (const auto& e : nlohmann::json::parse(in))
      out[e.at("identifier").get<std::string>()] = e.at("hits").get<int64_t>();
    return out;
  }

  static nlohmann::json entry(const std::string& id, int64_t hits, WallTime seen) {
    return {{"identifier", id}, {"hits", hits}, {"lastSeen", MeetingDateCoding::format(seen)}};
  }

  // A negative count gives a time in the future.
  WallTime daysAgo(double days) {
    return clock_.wallNow() - std::chrono::duration_cast<WallTime::duration>(
                                  std::chrono::duration<double>(days * vocabularyDay));
  }

  // Stores keep a reference to this clock. As a fixture member it outlives those created in a test
  // body.
  ManualClock clock_;
  fs::path dataHome_, file_;
};

} // namespace

TEST_F(CodingVocabularyStoreTest, RecordCountsTrimmedIdentifiersOfThreeToFiftyCharacters) {
  const std::string fifty(50, 'x'), fiftyOne(51, 'y');
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // escape before it. In the last row "ab" with an accent is three code points but two characters,
  // so it is rejected.
  const std::string accented = "e\xCC\x81"
                               "e\xCC\x81"
                               "e\xCC\x81"; // three characters, six code points
  struct Case {
    std::vector<std::string> calls;
    std::map<std::string, int64_t> stored;
  } cases[] = {
      {{"ab", fiftyOne, fifty, " \tpadded\n "}, {{fifty, 1}, {"padded", 1}}},
      {{"fooBar", "fooBar", " fooBar"}, {{"fooBar", 1}}}, // once per call, trimmed first
      {{"Token", "token"}, {{"Token", 1}, {"token", 1}}},
      {{accented, "ab\xCC\x81"}, {{accented, 1}}},
  };
  for (const auto& c : cases) {
    // Removes the previous case's file, whose hits would otherwise be loaded and added to.
    fs::remove_all(file_.parent_path());
    auto store = makeStore();
    store->record(c.calls);
    store->flush();
    EXPECT_EQ(storedHits(), c.stored) << c.calls.front();
  }
  fs::remove_all(file_.parent_path());
  auto store = makeStore();
  // Repeats within one call count once, but separate calls add up: "alpha" ends at 2.
  store->record({"alpha", "beta"});
  store->record({"alpha"});
  store->flush();
  EXPECT_EQ(storedHits(), (std::map<std::string, int64_t>{{"alpha", 2}, {"beta", 1}}));
}

TEST_F(CodingVocabularyStoreTest, AnEmptyCallLoadsNothingAndACallCountingNothingSavesNothing) {
  writeFile(nlohmann::json::array({entry("before", 1, clock_.wallNow())}).dump());
  auto store = makeStore();
  store->record({}); // not even a load
  // Replacing the file now shows when it is read: had the empty call loaded it, top would return
  // "before".
  writeFile(nlohmann::json::array({entry("after", 1, clock_.wallNow())}).dump());
  store->record({"ab", std::string(51, 'z'), "  "}); // loads, counts nothing, saves nothing
  // No timer means no save was armed, although the call did load the file.
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  EXPECT_EQ(store->top(40), std::vector<std::string>{"after"});
  // The file is read once per run.
  writeFile("[]");
  EXPECT_EQ(store->top(40), std::vector<std::string>{"after"});
}

TEST_F(CodingVocabularyStoreTest, TheFourHundredAndFirstEntryDropsTheLowestRanked) {
  auto all = nlohmann::json::array();
  for (int i = 0; i < 400; ++i)
    all.push_back(entry("ident" + std::to_string(i), 3, clock_.wallNow()));
  writeFile(all.dump());
  auto store = makeStore();
  // The map grows to 401, and the newcomer's score of 1 against 3 puts it last, so it is pruned in
  // the same call that added it.
  store->record({"newcomer"}); // one hit: ranks below 400 entries of three
  EXPECT_EQ(store->top(1000).size(), 400u);
  store->flush();
  auto stored = storedHits();
  EXPECT_EQ(stored.size(), 400u);
  EXPECT_FALSE(stored.count("newcomer"));
}

TEST_F(CodingVocabularyStoreTest, TopRanksByDecayedHitsAndKeepsWhatItLeavesOut) {
  auto all = nlohmann::json::array();
  for (int i = 0; i < 12; ++i)
    all.push_back(entry("eligible" + std::to_string(i), 1, daysAgo(i)));
  all.push_back(entry("boundary", 1, daysAgo(28))); // 2^-2 = 0.25 stays
  all.push_back(entry("future", 1, daysAgo(-14)));  // age 0: scores 1, not 2
  all.push_back(entry("twice", 2, daysAgo(1)));     // 1.9
  writeFile(all.dump());
  auto store = makeStore();
  for (int64_t n : {0, -3})
    EXPECT_TRUE(store->top(n).empty()) << n;
  auto top = store->top(40);
  // Twelve eligible entries plus the three special ones; the oldest of the twelve, at 11 days,
  // still scores about 0.58.
  ASSERT_EQ(top.size(), 15u);
  EXPECT_EQ(top[0], "twice");
  // Ties at 1 with "eligible0", seen just now, and wins on the later lastSeen.
  EXPECT_EQ(top[1], "future");
  EXPECT_EQ(top.back(), "boundary");
  EXPECT_EQ(store->top(3).size(), 3u);

  // At 29 days "boundary" scores about 0.24 and drops below the limit.
  clock_.advanceSeconds(vocabularyDay);
  top = store->top(40);
  EXPECT_EQ(std::count(top.begin(), top.end(), "boundary"), 0);
  // top changes nothing on disk, so a recorded identifier is needed to cause the save that is
  // checked next.
  store->record({"later"});
  store->flush();
  EXPECT_TRUE(storedHits().count("boundary")); // left out, not removed
}

TEST_F(CodingVocabularyStoreTest, ScoresWithinOneBillionthTieOnRecencyThenIdentifier) {
  struct Case {
    Duration
        shortOfTwoWeeks; // how much sooner than 14 days before the newer entry "older" was seen
    std::vector<std::string> expected;
  } cases[] = {
      {std::chrono::milliseconds(1), {"newer", "zeta", "older"}}, // 5.7e-10 apart: recency
      {std::chrono::seconds(1), {"older", "newer", "zeta"}},      // 5.7e-7 apart: score
  };
  for (const auto& c : cases) {
    fs::remove_all(file_.parent_path());
    auto store = makeStore();
    // Two hits halve to about 1 over 14 days, which brings "older" level with the single fresh
    // hits recorded below.
    store->record({"older"});
    store->record({"older"});
    clock_.advance(seconds(14 * vocabularyDay) - c.shortOfTwoWeeks);
    store->record({"zeta", "newer"}); // equal scores and times: code point order
    EXPECT_EQ(store->top(3), c.expected);
  }
}

TEST_F(CodingVocabularyStoreTest, AnUndecodableFileReadsEmptyAndIsMovedAsideBeforeTheSave) {
  const std::string fractional =
      R"([{"identifier":"kept","hits":4,"lastSeen":"2026-01-01T00:00:00.5Z"}])";
  const std::string noDate = R"([{"identifier":"kept","hits":4}])";
  // Either defect in a single entry makes the whole file undecodable: a fractional second where
  // whole seconds are required, or a missing date.
  for (const auto& text : {fractional, noDate}) {
    fs::remove_all(file_.parent_path());
    writeFile(text);
    auto store = makeStore();
    EXPECT_TRUE(store->top(40).empty());
    store->record({"fresh"});
    store->flush();
    // "kept" must not reappear, since nothing from the undecodable file is carried over.
    EXPECT_EQ(storedHits(), (std::map<std::string, int64_t>{{"fresh", 1}}));
    int aside = 0;
    for (const auto& f : fs::directory_iterator(file_.parent_path()))
      if (f.path().filename().string().rfind("coding-vocabulary.json.corrupt-", 0) == 0) {
        ++aside;
        std::ifstream in(f.path());
        // The file set aside holds the original text byte for byte, so its contents can still be
        // recovered.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
      }
    EXPECT_EQ(aside, 1);
  }
  // The later of two equal identifiers wins.
  writeFile(
      nlohmann::json::array({entry("dup", 1, daysAgo(40)), entry("dup", 9, daysAgo(0))}).dump());
  auto store = makeStore();
  // Had the earlier object won, one hit aged 40 days would score about 0.14 and top would be
  // empty.
  EXPECT_EQ(store->top(40), std::vector<std::string>{"dup"});
}

TEST_F(CodingVocabularyStoreTest, SavesAreDebouncedToFiveSecondsAfterTheLastChange) {
  auto store = makeStore();
  // The calls fall at 0, 2 and 4 s and the loop ends at 6 s, so the one remaining save is due at 9
  // s.
  for (int i = 0; i < 3; ++i) {
    store->record({"call" + std::to_string(i)});
    clock_.advanceSeconds(2);
  }
  clock_.advanceSeconds(2.99); // 4.99 s after the third call
  store->waitForSaveQueue();
  // At 8.99 s the first two saves would have been due at 5 and 7 s, so a missing file shows that
  // both were cancelled.
  EXPECT_FALSE(fs::exists(file_));
  clock_.advanceSeconds(0.01);
  store->waitForSaveQueue();
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_EQ(storedHits().size(), 3u);
  EXPECT_EQ(clock_.pendingTimers(), 0u);

  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  // File and folder are readable and writable by the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file_.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::ifstream in(file_);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find('\n'), std::string::npos); // compact
  // The last digit of the seconds is left open because the three entries were seen at different
  // times.
  EXPECT_NE(text.find("\"lastSeen\":\"2026-01-01T00:00:0"), std::string::npos);
}

TEST_F(CodingVocabularyStoreTest, AnOrderlyQuitWritesThePendingSaveAtOnce) {
  {
    auto store = makeStore();
    store->record({"unsaved"});
    store->flush();
  }
  EXPECT_EQ(storedHits(), (std::map<std::string, int64_t>{{"unsaved", 1}}));
  // With the file gone, a write by the next call would show as a new file.
  fs::remove(file_);
  CodingVocabularyStore::flushShared(); // no shared store was made: none is made now
  EXPECT_FALSE(fs::exists(file_));
  writeFile(nlohmann::json::array({entry("unsaved", 1, clock_.wallNow())}).dump());
  // Goes past the five-second delay, when the save that flush cancelled would have come due.
  clock_.advanceSeconds(10); // the cancelled item of the gone store does nothing
  auto reopened = makeStore();
  EXPECT_EQ(reopened->top(40), std::vector<std::string>{"unsaved"});
}
