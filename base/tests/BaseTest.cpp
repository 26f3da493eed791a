/*
 * Tests the settings store, the manual clock and the serial queue through their public calls. The
 * restart tests write through one SettingsStore in an inner scope and then open a second on the
 * same file, so the values they check have been through the disk. The clock test moves time by
 * hand, and the queue tests order their threads with sync() and promises instead of sleeping.
 */
#include "base/AtomicFile.h"
#include "base/ManualClock.h"
#include "base/SerialQueue.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace orv;

namespace {
// The process id and the running test's name make the path, so tests running at once do not share
// files. Leftovers are removed but the folder is not created: a test that writes a file before it
// opens a store must make the folder first. It works only inside a running test, where
// current_test_info() is not null.
fs::path tempFolder() {
  auto p =
      fs::temp_directory_path() / ("orv-base-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(p);
  return p;
}
// The mask drops the file type: a regular file's 0100600 gives 0600.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}
} // namespace

TEST(SettingsStore, AbsentIsDistinctFromFalseAndSurvivesRestart) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  {
    SettingsStore s(file);
    EXPECT_FALSE(s.boolean("flag").has_value());
    // False and zero are stored on purpose, since a reader that confused them with an absent key
    // would still pass with other values.
    s.set("flag", false);
    s.set("count", int64_t{0});
    s.set("ratio", 2.0);
    s.set("name", std::string("Ada"));
    s.set("words", std::vector<std::string>{"a", "b"});
    // The bytes 0 and 255 would not survive as plain text: one ends a C string, the other never
    // occurs in UTF-8.
    s.set("blob", SettingsStore::Bytes{{0, 1, 255}});
  }
  SettingsStore s(file);
  ASSERT_TRUE(s.boolean("flag").has_value());
  EXPECT_FALSE(*s.boolean("flag"));
  EXPECT_EQ(s.integer("count"), 0);
  EXPECT_EQ(s.number("ratio"), 2.0);
  EXPECT_EQ(s.string("name"), "Ada");
  EXPECT_EQ(s.stringList("words"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.bytes("blob")->data, (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_FALSE(s.integer("missing").has_value());
  // tempFolder() left no folder behind, so both modes come from what the store created: access for
  // the owner only.
  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST(SettingsStore, DictionariesKeepTheirEntriesAndSurviveRestart) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  using Dict = SettingsStore::Dictionary;
  {
    SettingsStore s(file);
    s.set("tones", Dict{{{"com.apple.mail", 3}, {"odd", "text"}}});
    s.set("lookalike", Dict{{{"$bytes", "AAAA"}}});
    s.set("empty", Dict{});
  }
  SettingsStore s(file);
  ASSERT_TRUE(s.dictionary("tones").has_value());
  EXPECT_EQ(s.dictionary("tones")->entries["com.apple.mail"], 3);
  EXPECT_EQ(s.dictionary("tones")->entries["odd"], "text");
  ASSERT_TRUE(s.dictionary("lookalike").has_value()); // not read back as bytes
  EXPECT_EQ(s.dictionary("lookalike")->entries["$bytes"], "AAAA");
  EXPECT_TRUE(s.dictionary("empty")->entries.empty());
  EXPECT_FALSE(s.dictionary("missing").has_value());
  // Asking for another kind than the stored one gives no value, not a conversion.
  EXPECT_FALSE(s.string("tones").has_value());
  EXPECT_FALSE(s.movedAsideFile().has_value());
}

// JSON cannot write NaN or infinity as numbers; storing one must not cost the other settings.
TEST(SettingsStore, NonFiniteNumbersSurviveRestartAndKeepTheFile) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  double inf = std::numeric_limits<double>::infinity();
  {
    SettingsStore s(file);
    s.set("name", std::string("Ada"));
    s.set("nan", std::numeric_limits<double>::quiet_NaN());
    s.set("up", inf);
    s.set("down", -inf);
    s.set("lookalike", SettingsStore::Dictionary{{{"$double", "nan"}}});
  }
  SettingsStore s(file);
  EXPECT_FALSE(s.movedAsideFile().has_value());
  EXPECT_EQ(s.string("name"), "Ada");
  ASSERT_TRUE(s.number("nan").has_value());
  // NaN is unequal to itself, so EXPECT_EQ would fail even on the right answer.
  EXPECT_TRUE(std::isnan(*s.number("nan")));
  EXPECT_EQ(s.number("up"), inf);
  EXPECT_EQ(s.number("down"), -inf);
  ASSERT_TRUE(s.dictionary("lookalike").has_value());
  EXPECT_EQ(s.dictionary("lookalike")->entries["$double"], "nan");
}

// A date survives a restart as a date; a number or text under the key is no date, and a
// dictionary that looks like a stored date stays a dictionary.
TEST(SettingsStore, DatesAreTheirOwnKind) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  const auto day = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  {
    SettingsStore s(file);
    s.set("day", SettingsStore::Date{day});
    s.set("number", 1'700'000'000.0);
    s.set("text", std::string("2026-12-17"));
    s.set("lookalike", SettingsStore::Dictionary{{{"$date", 5}}});
  }
  SettingsStore s(file);
  EXPECT_FALSE(s.movedAsideFile().has_value());
  EXPECT_EQ(s.date("day"), day);
  // The kinds are kept apart in this direction too, although "number" holds the same count of
  // seconds.
  EXPECT_FALSE(s.number("day").has_value());
  EXPECT_FALSE(s.date("number").has_value());
  EXPECT_FALSE(s.date("text").has_value());
  EXPECT_FALSE(s.date("lookalike").has_value());
  EXPECT_EQ(s.dictionary("lookalike")->entries["$date"], 5);
}

// A stored date beyond the clock's range (a hand-edited or damaged file) reads as the range's
// edge instead of overflowing.
TEST(SettingsStore, DatesBeyondTheClocksRangeAreHeldAtItsEdge) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  fs::create_directories(dir);
  {
    std::ofstream out(file);
    // With a clock counting 64-bit nanoseconds, the range ends about 9,223,372,036 seconds from
    // the epoch: the first date lies a little beyond it, the second far below its lower end.
    out << R"({"far": {"$date": 9691999999.5}, "past": {"$date": -1e300}})";
  }
  SettingsStore s(file);
  ASSERT_TRUE(s.date("far").has_value());
  ASSERT_TRUE(s.date("past").has_value());
  // Only the side of a known instant is checked. A far date that wrapped round in 64 bits would
  // turn negative and fail here.
  EXPECT_GT(*s.date("far"),
            std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
  EXPECT_LT(*s.date("past"), std::chrono::system_clock::time_point{});
}

TEST(SettingsStore, RegisteredDefaultsAnswerButAreNotStored) {
  auto dir = tempFolder();
  SettingsStore s(dir / "settings.json");
  s.registerDefaults({{"dictationPlacement", std::string("notch")}});
  EXPECT_EQ(s.string("dictationPlacement"), "notch");
  // contains() counts stored values only, not the default that string() has just returned.
  EXPECT_FALSE(s.contains("dictationPlacement"));
  s.set("dictationPlacement", std::string("center"));
  EXPECT_EQ(s.string("dictationPlacement"), "center");
  // Removing the stored value uncovers the default again.
  s.remove("dictationPlacement");
  EXPECT_EQ(s.string("dictationPlacement"), "notch");
}

TEST(SettingsStore, CorruptFileIsMovedAsideNotOverwritten) {
  auto dir = tempFolder();
  fs::create_directories(dir);
  auto file = dir / "settings.json";
  ASSERT_TRUE(writeFileAtomically(file, "{not json"));
  SettingsStore s(file);
  auto aside = s.movedAsideFile();
  ASSERT_TRUE(aside.has_value());
  EXPECT_EQ(*readWholeFile(*aside), "{not json");
  // This write goes to the original path and must leave the file set aside untouched.
  s.set("k", true);
  EXPECT_EQ(*readWholeFile(*aside), "{not json");
}

TEST(SettingsStore, FilesNestedTooDeeplyAreMovedAsideWithoutACrash) {
  for (size_t depth : {size_t(30000), size_t(100000)}) {
    auto dir = tempFolder();
    fs::create_directories(dir);
    auto file = dir / "settings.json";
    // Depth 2 would give {"k":{"a":{"a":1}}}: one closing brace for each level and one for the
    // outer object. The text is well-formed, so its nesting alone is the reason to refuse it.
    std::string deep = R"({"k":)";
    for (size_t i = 0; i < depth; ++i)
      deep += R"({"a":)";
    deep += "1" + std::string(depth + 1, '}');
    ASSERT_TRUE(writeFileAtomically(file, deep));
    SettingsStore s(file);
    ASSERT_TRUE(s.movedAsideFile().has_value()) << depth;
    EXPECT_EQ(readWholeFile(*s.movedAsideFile())->size(), deep.size());
    s.set("k", true);
    // Each level takes five bytes to open and one to close, so even the shallower text exceeds
    // 180,000 bytes.
    EXPECT_LT(fs::file_size(file), 100u) << "the nested value is never written back";
  }
}

TEST(SettingsStore, ObserversSeeChanges) {
  auto dir = tempFolder();
  SettingsStore s(dir / "settings.json");
  std::vector<std::string> seen;
  int token = s.observe([&](const std::string& k) { seen.push_back(k); });
  s.set("a", true);
  s.remove("a");
  s.remove("a"); // no change, no call
  s.stopObserving(token);
  s.set("b", true);
  // The observer is given the key alone, so setting and removing "a" look the same to it; "b" came
  // after it was dropped.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a"}));
}

TEST(ManualClock, TimersRunInOrderAsTimeAdvances) {
  ManualClock clock;
  std::vector<int> order;
  clock.postAfter(seconds(2), [&] { order.push_back(2); });
  auto c = clock.postAfter(seconds(1.5), [&] { order.push_back(15); });
  clock.postAfter(seconds(1), [&] {
    order.push_back(1);
    // Posted while time is being advanced, this runs within the same advance, ahead of the timer
    // due at 2 s.
    clock.post([&] { order.push_back(10); });
  });
  c.cancel();
  auto start = clock.now();
  // This passes the due times 1 and 1.5 but not 2; 15 is missing from the order because its timer
  // was cancelled.
  clock.advanceSeconds(1.9);
  EXPECT_EQ(order, (std::vector<int>{1, 10}));
  // The total is now exactly 2 s, which shows that a timer runs when its due time is reached, not
  // only once it is passed.
  clock.advanceSeconds(0.1);
  EXPECT_EQ(order, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(clock.now() - start, seconds(2));
}

TEST(SerialQueue, RunsInOrderAndSyncs) {
  SerialQueue q("test");
  std::vector<int> seen;
  for (int i = 0; i < 100; ++i)
    q.post([&, i] { seen.push_back(i); });
  // The tasks posted before sync() have finished when it returns, so `seen` can be read here
  // without a lock.
  q.sync();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(seen[i], i);
}

TEST(SerialQueue, DueTimerCancelledByAnEarlierTaskNeverRuns) {
  SerialQueue q("cancel");
  std::atomic<bool> ran{false};
  // Block the queue until both timers are due, so both are moved to the ready list together.
  std::promise<void> release;
  auto gate = release.get_future().share();
  q.post([gate] { gate.wait(); });
  Cancellable second;
  // `second` is captured by reference because it is assigned only in the next statement; the
  // blocked queue keeps this task from running before that.
  q.postAfter(std::chrono::milliseconds(1), [&] { second.cancel(); });
  second = q.postAfter(std::chrono::milliseconds(2), [&] { ran = true; });
  // Wait for both to be due without sleeping in the test itself: a third timer marks the time.
  std::promise<void> due;
  SerialQueue clock("clock");
  // The delay is longer than the other two and starts after them, so both are due when it fires.
  // It needs a queue of its own because `q` is blocked.
  clock.postAfter(std::chrono::milliseconds(5), [&] { due.set_value(); });
  due.get_future().wait();
  release.set_value();
  q.sync();
  EXPECT_FALSE(ran);
}

TEST(SettingsStore, TextThatIsNotUtf8IsSavedWithoutLosingTheFile) {
  auto dir = tempFolder();
  auto file = dir / "settings.json";
  {
    SettingsStore s(file);
    s.set("good", std::string("kept"));
    s.set("bad", std::string("a\xFFz"));
  }
  SettingsStore s(file);
  EXPECT_EQ(s.string("good"), "kept");
  // The lone byte 0xFF comes back as EF BF BD, the UTF-8 form of U+FFFD, and the letters around it
  // are kept.
  EXPECT_EQ(s.string("bad"), "a\xEF\xBF\xBDz");
  EXPECT_FALSE(s.movedAsideFile());
}

TEST(SerialQueue, MayBeDestroyedByOneOfItsOwnTasks) {
  auto* queue = new SerialQueue("self");
  std::promise<void> posted, done;
  auto ready = posted.get_future().share();
  queue->post([queue, ready, &done] {
    ready.wait(); // post() has returned: nobody else touches the queue now
    delete queue; // the worker finishes this task and then stops on its own
    done.set_value();
  });
  posted.set_value();
  // `done` is set after the delete, so the end of this wait shows that the destructor returned on
  // the queue's own thread instead of waiting for itself.
  done.get_future().wait();
}
