// The calendar fetcher with the fake `claude` as a real child process, in a private runtime folder.
#include "services/tarnwick/MeetingCalendarFetcher.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include "base/Log.h"
#include "base/ManualClock.h"
#include "common/MeetingDateCoding.h"
#include "common/MeetingLiveError.h"
#include "platform/ipc/tests/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Fetcher = MeetingCalendarFetcher;
using json = nlohmann::json;

namespace {

// Unwraps the parsed moment without a check, so a text given here must be one that
// MeetingDateCoding can read.
WallTime at(const std::string& text) {
  return MeetingDateCoding::parse(text).value();
}

// Takes two clock times as HH:MM:SS and puts both on 2025-01-15 in UTC: window("09:02:10",
// "17:58:00") runs from 2025-01-15T09:02:10Z to 2025-01-15T17:58:00Z.
MeetingCalendarFetchRequest window(const std::string& from, const std::string& to) {
  return {at("2025-01-15T" + from + "Z"), at("2025-01-15T" + to + "Z")};
}

// A whole successful run as three JSON lines: the calendar tool's use, its result, and the final
// answer. The id u1 ties the result to the use. The two events carry 2 + 1 = 3 attendees, the
// numbers the log line is checked against.
std::string eventStream() {
  // In these nested braces a list of name and value pairs becomes a JSON object; the one extra
  // pair of braces around it makes "content" an array of one object.
  json use = {
      {"type", "assistant"},
      {"message",
       {{"content", {{{"type", "tool_use"}, {"id", "u1"}, {"name", Fetcher::calendarTool}}}}}}};
  json items = {{"items",
                 {{{"id", "e1"},
                   {"summary", "Standup"},
                   {"start", {{"dateTime", "2025-01-15T09:00:00Z"}}},
                   {"attendees", {{{"email", "a@example.org"}}, {{"email", "b@example.org"}}}}},
                  {{"id", "e2"},
                   {"summary", "Review"},
                   {"start", {{"dateTime", "2025-01-15T14:00:00Z"}}},
                   {"attendees", {{{"email", "c@example.org"}, {"self", true}}}}}}}};
  // The events travel as a string that itself holds JSON (items.dump()), not as nested JSON, so
  // the fetcher has to parse a second time to reach them.
  json result = {
      {"type", "user"},
      {"message",
       {{"content",
         {{{"type", "tool_result"}, {"tool_use_id", "u1"}, {"content", items.dump()}}}}}}};
  return use.dump() + "\n" + result.dump() + "\n" +
         json{{"type", "result"}, {"is_error", false}, {"result", "Done."}}.dump() + "\n";
}

// The manual clock, counting how often it is read: a test waits for the fetcher's next looks at
// the time instead of sleeping for a while.
class WatchedClock final : public Clock {
public:
  // Keeps a reference, so the manual clock must outlive this one.
  explicit WatchedClock(const ManualClock& inner) : inner_(inner) {}
  TimePoint now() const override {
    // The time is taken before the read is counted. A read counted just after the clock was
    // stepped may therefore still have returned the old time, which is why a waiting test has to
    // allow for more than one further read.
    const TimePoint time = inner_.now();
    {
      // The lock ends with this block, before the notify, so a woken waiter does not run straight
      // into a held mutex.
      std::lock_guard guard(mutex_);
      ++reads_;
    }
    read_.notify_all();
    return time;
  }
  // Wall time is passed on without counting; waitForReads follows the reads of now() alone.
  WallTime wallNow() const override { return inner_.wallNow(); }
  size_t reads() const {
    std::lock_guard guard(mutex_);
    return reads_;
  }
  // Waits until the clock was read `count` times; false after `limit`.
  bool waitForReads(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The predicate is tested before the first wait, so a count already reached returns true at
    // once, and a wake-up below the count goes back to waiting.
    return read_.wait_for(lock, limit, [&] { return reads_ >= count; });
  }

private:
  const ManualClock& inner_;
  // The three members below are mutable because now() is const in Clock and yet has to count.
  mutable std::mutex mutex_;
  mutable std::condition_variable read_;
  mutable size_t reads_ = 0;
};

// Cuts a recording at its NUL bytes. Each piece needs its closing NUL: "a", NUL, "b", NUL gives a
// and b, while bytes after the last NUL are dropped. Two NULs in a row give an empty string, so
// empty arguments survive.
std::vector<std::string> split(const std::string& bytes) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t nul; (nul = bytes.find('\0', from)) != std::string::npos; from = nul + 1)
    out.push_back(bytes.substr(from, nul - from));
  return out;
}

// Runs the fetcher against the fake tool, which is steered through environment variables and
// leaves its recordings in a temporary folder. The fetcher is used through static functions and
// keeps its cache and probe answer between calls, so SetUp has to reset it, and TearDown has to
// put the environment back for the next test in the same process.
class MeetingCalendarFetcherTest : public ::testing::Test {
protected:
  void SetUp() override {
    // This list has to name each variable that SetUp or a test changes. One left out would keep
    // its value after TearDown and steer the fake in later tests.
    for (const char* name : {"PATH", "FAKE_CLAUDE_RECORD", "FAKE_CLAUDE_HELP", "FAKE_CLAUDE_MODE",
                             "FAKE_CLAUDE_STREAM", "FAKE_CLAUDE_TICKS", "FAKE_CLAUDE_IGNORE_TERM",
                             "FAKE_CLAUDE_EXIT"}) {
      // A null pointer means the variable is not set, which is kept apart from one set to an empty
      // string, so that TearDown can restore either state.
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Several tests ask for 09:00 to 10:00 with the wall clock at 08:00, so an entry left by an
    // earlier test would answer without a run and upset the run counts.
    Fetcher::resetForTesting();
    fake = test::installFakeClaude(tools / "bin");
    fs::create_directories(record.path());
    ::setenv("PATH", ((tools / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    ::setenv("FAKE_CLAUDE_RECORD", record.path().c_str(), 1);
    ::setenv("FAKE_CLAUDE_MODE", "stream", 1);
    ::setenv("FAKE_CLAUDE_STREAM", (tools / "stream.jsonl").c_str(), 1);
    // The fake reads its output from this file, so a test changes what the next run prints by
    // calling stream() again, with no change to the environment.
    stream(eventStream());
    // A skip in SetUp leaves out the test body, but TearDown still runs and restores the variables
    // set above.
    if (Fetcher::findClaudeExecutable() != fake)
      GTEST_SKIP() << "a real claude in the home or system folders comes before the fake";
    // The sink captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    Log::setSink([this](const std::string& line) {
      std::lock_guard guard(logMutex_);
      logged_.push_back(line);
    });
    // The cache measures the age of its entries by this wall time; a test ages them by setting it
    // forward.
    clock.setWallNow(at("2025-01-15T08:00:00Z"));
  }
  void TearDown() override {
    Log::setSink({});
    // A variable that was not set before is removed again, not set to empty.
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    // Checked after every test of this fixture, so runs that failed or timed out are held to the
    // same rule as good ones.
    EXPECT_TRUE(runFolders().empty()) << "every run folder is removed";
  }

  void stream(const std::string& text) { test::writeFile(tools / "stream.jsonl", text, 0644); }
  // Picks recordings by the start and end of the file name. With the default empty suffix the
  // prefix alone decides.
  std::vector<fs::path> recorded(const std::string& prefix, const std::string& suffix = "") const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(record.path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(suffix))
        out.push_back(entry.path());
    }
    return out;
  }
  // A run of the tool leaves one .args file. The help probe is recorded under "help." instead, so
  // it does not count here.
  size_t runs() const { return recorded("run.", ".args").size(); }
  // The arguments are separated by NUL bytes, so one that holds spaces, such as the prompt, stays
  // in one piece. Gives an empty list when nothing has run.
  std::vector<std::string> lastArguments() const {
    auto files = recorded("run.", ".args");
    return files.empty() ? std::vector<std::string>() : split(test::readFile(files.back()));
  }
  std::vector<fs::path> runFolders() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(runtime.path))
      if (entry.path().filename().string().starts_with("orv-cal-"))
        out.push_back(entry.path());
    return out;
  }
  std::string failure(const MeetingCalendarFetchRequest& request) {
    return failure(request, clock);
  }
  // Turns the outcome into a text that can be compared: the error's description, or "(no failure)"
  // when fetch returns. Catches MeetingLiveError alone; another kind of exception passes through
  // to the caller.
  std::string failure(const MeetingCalendarFetchRequest& request, const Clock& time) {
    try {
      Fetcher::fetch(request, time);
    } catch (const MeetingLiveError& e) {
      return e.description();
    }
    return "(no failure)";
  }
  // Hands out a copy made under the lock, so a line logged meanwhile cannot disturb the
  // comparison.
  std::vector<std::string> logged() {
    std::lock_guard guard(logMutex_);
    return logged_;
  }

  test::PrivateRuntimeDir runtime;
  test::TempFolder tools;
  test::TempFolder record;
  fs::path fake;
  ManualClock clock;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::mutex logMutex_;
  std::vector<std::string> logged_;
};

} // namespace

TEST(MeetingCalendarCacheKeyTest, EndsRoundToFiveMinutes) {
  auto key = [](const std::string& from, const std::string& to) {
    return Fetcher::cacheKey(window(from, to));
  };
  // Dividing by one second gives the whole seconds since the epoch, the form in which both ends
  // appear in the key, joined by an underscore.
  const std::string nine = std::to_string(at("2025-01-15T09:00:00Z").time_since_epoch() / 1s);
  const std::string nineFive = std::to_string(at("2025-01-15T09:05:00Z").time_since_epoch() / 1s);
  const std::string six = std::to_string(at("2025-01-15T18:00:00Z").time_since_epoch() / 1s);
  // 09:02:10 is 130 s after 09:00, less than half of 300 s, and goes down; 17:58:00 is 180 s after
  // 17:55 and goes up to 18:00.
  EXPECT_EQ(key("09:02:10", "17:58:00"), nine + "_" + six);
  // From the other side: 08:57:31 is 151 s after 08:55 and goes up to 09:00, and 18:02:29 is 149 s
  // after 18:00 and goes down.
  EXPECT_EQ(key("08:57:31", "18:02:29"), nine + "_" + six);
  EXPECT_EQ(key("09:02:29", "18:00:00"), nine + "_" + six);
  EXPECT_EQ(key("09:02:31", "18:00:00"), nineFive + "_" + six);
  EXPECT_EQ(key("09:02:30", "18:00:00"), nineFive + "_" + six) << "halves go up";
}

TEST_F(MeetingCalendarFetcherTest, OneRunForTwoCallsInTheSameMarks) {
  auto first = Fetcher::fetch(window("09:02:10", "17:58:00"), clock);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].eventID, "e1");
  EXPECT_EQ(first[1].attendees[0].isCurrentUser, true);
  EXPECT_EQ(logged(),
            std::vector<std::string>{
                "[MeetingCalendarFetcher] Retrieved 2 calendar events (3 total attendees)"});

  auto arguments = lastArguments();
  // Twelve fixed arguments and the prompt.
  ASSERT_EQ(arguments.size(), 13u) << "the help does not name --no-session-persistence";
  EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 12),
            (std::vector<std::string>{"-p", "--model", "haiku", "--output-format", "stream-json",
                                      "--verbose", "--allowedTools", Fetcher::calendarTool,
                                      "--disallowedTools",
                                      "Bash,Edit,Write,WebFetch,WebSearch,NotebookEdit",
                                      "--permission-mode", "dontAsk"}));
  // The prompt names the exact ends of the request, 09:02:10 and 17:58:00, not the five-minute
  // marks used for the cache key.
  EXPECT_EQ(arguments.back(), "Call mcp__claude_ai_Google_Calendar__list_events once for the "
                              "primary calendar from 2025-01-15T09:02:10Z to "
                              "2025-01-15T17:58:00Z. Return nothing else.");
  // The run's folder is private, under the runtime folder, and the tool's working folder.
  std::string pwd = test::readFile(recorded("run.", ".pwd").front());
  EXPECT_TRUE(pwd.starts_with((runtime.path / "orv-cal-").string())) << pwd;
  std::string environment = test::readFile(recorded("run.", ".env").front());
  // The newline in front keeps a variable whose name merely ends in PATH from matching, and the
  // colon at the end shows that the fake's folder is still the first entry.
  EXPECT_NE(environment.find("\nPATH=" + (tools / "bin").string() + ":"), std::string::npos);
  EXPECT_NE(environment.find("FAKE_CLAUDE_MODE=stream"), std::string::npos)
      << "the rest of the environment is the service's";

  // These ends round to the same 09:00 and 18:00, so the first answer comes back, although the
  // window itself is slightly wider.
  EXPECT_EQ(Fetcher::fetch(window("08:57:31", "18:02:29"), clock), first);
  EXPECT_EQ(runs(), 1u);
  EXPECT_EQ(logged().size(), 1u) << "a cache hit logs nothing";

  stream("");
  // 10:01:00 and 11:01:00 are 60 s past their marks and round down, so the second call shares the
  // key of the first. The total of two runs is the earlier one plus one for this pair.
  EXPECT_TRUE(Fetcher::fetch(window("10:00:00", "11:00:00"), clock).empty());
  EXPECT_TRUE(Fetcher::fetch(window("10:01:00", "11:01:00"), clock).empty());
  EXPECT_EQ(runs(), 2u) << "an empty list is cached too";
}

TEST_F(MeetingCalendarFetcherTest, EntriesLiveUnderSixHundredSeconds) {
  auto request = window("09:00:00", "10:00:00");
  Fetcher::fetch(request, clock);
  // The entry is 599 s old here and still serves; one more second below brings it to exactly 600
  // s.
  clock.setWallNow(clock.wallNow() + 599s);
  Fetcher::fetch(request, clock);
  EXPECT_EQ(runs(), 1u);
  clock.setWallNow(clock.wallNow() + 1s);
  Fetcher::fetch(request, clock);
  EXPECT_EQ(runs(), 2u) << "an entry exactly 600 s old is not used";
  // The age counts from the second run, not from the first: 1199 s after the first run the new
  // entry is 599 s old.
  clock.setWallNow(clock.wallNow() + 599s);
  Fetcher::fetch(request, clock);
  EXPECT_EQ(runs(), 2u) << "the new entry replaced it";
}

TEST_F(MeetingCalendarFetcherTest, TheProbeAnswerIsFixedForTheProcess) {
  ::setenv("FAKE_CLAUDE_HELP", "Options:\n  --no-session-persistence  Do not save", 1);
  Fetcher::fetch(window("09:00:00", "10:00:00"), clock);
  auto arguments = lastArguments();
  // The twelve fixed arguments, the option the help named, and the prompt, which stays last.
  ASSERT_EQ(arguments.size(), 14u);
  EXPECT_EQ(arguments[12], "--no-session-persistence");
  EXPECT_TRUE(arguments[13].starts_with("Call "));

  ::setenv("FAKE_CLAUDE_HELP", "Options: none", 1);
  // A different window, so that the cache cannot answer and the tool is really started. The help
  // no longer names the option, but the argument is still passed, because the first probe's answer
  // was kept.
  Fetcher::fetch(window("11:00:00", "12:00:00"), clock);
  EXPECT_EQ(lastArguments().size(), 14u);
  EXPECT_EQ(recorded("help.").size(), 1u) << "one probe per process";
}

TEST_F(MeetingCalendarFetcherTest, NotFoundCreatesNothing) {
  ::setenv("PATH", (tools / "nothing").c_str(), 1);
  // The search follows the PATH of the moment but also looks in fixed folders, so an empty PATH
  // does not prove that nothing is found.
  if (Fetcher::findClaudeExecutable())
    GTEST_SKIP() << "a claude is installed in a fixed folder";
  EXPECT_EQ(failure(window("09:00:00", "10:00:00")), Fetcher::notFoundText);
  EXPECT_TRUE(fs::is_empty(record.path())) << "no probe, no run";
  EXPECT_TRUE(runFolders().empty());
}

TEST_F(MeetingCalendarFetcherTest, ARunPastItsLimitIsStoppedAndNotCached) {
  ::setenv("FAKE_CLAUDE_TICKS", "2000", 1);
  ::setenv("FAKE_CLAUDE_IGNORE_TERM", "1", 1);
  WatchedClock watched(clock);
  std::string failed;
  // fetch blocks until the run has ended, so it gets its own thread while this one steps the
  // clock.
  std::thread call([&] { failed = failure(window("09:00:00", "10:00:00"), watched); });
  // The child records its arguments once it runs; the limit was set before it started.
  auto started = std::chrono::steady_clock::now();
  while (runs() == 0 && std::chrono::steady_clock::now() - started < 60s)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(runs(), 1u);
  std::string name = recorded("run.", ".args").front().filename().string();
  // The file is named run.<pid>.args: substr(4) cuts off "run.", and stoi stops at the next dot,
  // so run.1234.args gives 1234.
  pid_t pid = std::stoi(name.substr(4));
  clock.advanceSeconds(44.9);
  // The second read from now on began after the step; the third shows that the look at 44.9 s
  // left the child alone.
  const bool looked = watched.waitForReads(watched.reads() + 3, 60s);
  EXPECT_TRUE(looked) << "the fetcher stopped looking at the clock before 45 s";
  // Signal 0 delivers nothing; it just reports whether the process exists.
  EXPECT_EQ(::kill(pid, 0), 0) << "still running before 45 s";
  EXPECT_TRUE(recorded("term.").empty()) << "no SIGTERM before 45 s";
  auto limit = std::chrono::steady_clock::now();
  clock.advanceSeconds(0.1);
  // The join has to come before failed is read, since the other thread writes it.
  call.join();
  EXPECT_EQ(failed, Fetcher::timedOutText);
  // Measured in real time, because the manual clock stands still from here on: the wait between
  // the two signals does not depend on it.
  EXPECT_GE(std::chrono::steady_clock::now() - limit, 900ms) << "SIGKILL comes a second later";
  EXPECT_EQ(recorded("term.").size(), 1u) << "SIGTERM came first";
  // A child that has ended but was not waited for would still answer signal 0, so this also shows
  // that the fetcher reaped it.
  EXPECT_NE(::kill(pid, 0), 0) << "the child is gone";
  EXPECT_TRUE(runFolders().empty());

  ::unsetenv("FAKE_CLAUDE_TICKS");
  // The same window as the stopped run; had that run left an empty list in the cache, no events
  // would come back.
  EXPECT_EQ(Fetcher::fetch(window("09:00:00", "10:00:00"), clock).size(), 2u);
  EXPECT_EQ(runs(), 2u) << "nothing was cached";
}

TEST_F(MeetingCalendarFetcherTest, AFailedRunIsReadAndCachedAllTheSame) {
  ::setenv("FAKE_CLAUDE_EXIT", "1", 1);
  // The exit status does not matter: the events printed before the child failed are returned, and
  // the next call gets them from the cache.
  EXPECT_EQ(Fetcher::fetch(window("09:00:00", "10:00:00"), clock).size(), 2u);
  EXPECT_EQ(Fetcher::fetch(window("09:00:00", "10:00:00"), clock).size(), 2u);
  // An error result without events gives an empty list, cached like any other. The four calls of
  // this test make two runs, one for each window.
  stream(json{{"type", "result"}, {"is_error", true}, {"result", "Not logged in"}}.dump() + "\n");
  EXPECT_TRUE(Fetcher::fetch(window("13:00:00", "14:00:00"), clock).empty());
  EXPECT_TRUE(Fetcher::fetch(window("13:00:00", "14:00:00"), clock).empty());
  EXPECT_EQ(runs(), 2u);
}

TEST_F(MeetingCalendarFetcherTest, OutputThatIsNotUtf8GivesNothingAndIsNotCached) {
  // 0xFF and 0xFE never occur in UTF-8. They come after a complete, good stream, so the test shows
  // that one bad line discards the whole output and not just itself.
  stream(eventStream() + "\xFF\xFE\n");
  EXPECT_TRUE(Fetcher::fetch(window("09:00:00", "10:00:00"), clock).empty());
  EXPECT_TRUE(logged().empty());
  stream(eventStream());
  // The same window again, with the good output back: the events arrive because the unreadable run
  // left no entry.
  EXPECT_EQ(Fetcher::fetch(window("09:00:00", "10:00:00"), clock).size(), 2u);
  EXPECT_EQ(runs(), 2u);
}
