/*
 * Exercises the folding of repeated log lines at two levels. The table test drives a fresh
 * LogRepeats with made-up times, gathers what take() returns for each line and adds what flush()
 * still holds. The process test forks a child whose stdout goes to a file, lets it log and exit,
 * and then reads that file in the parent. Both expect the first copy in full and later copies only
 * as a count.
 */
#include "base/LogRepeats.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

using namespace std::chrono_literals;

TEST(LogRepeats, ALineThatComesAgainIsCountedAndWrittenWhenAnotherComes) {
  struct Step {
    const char* line;
    Duration at; // since the start
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> written; // the flush at the end included
  };
  // In the once-a-minute case the copies at 30, 59 and 60 seconds are written as ×3 when the 60
  // second one arrives, so the minute's end is inclusive. Those at 61 and 130 seconds make ×2,
  // which leaves nothing to count when "b" comes.
  const Case cases[] = {
      {"different lines are all written", {{"a", 0s}, {"b", 1s}, {"a", 2s}}, {"a", "b", "a"}},
      {"copies are counted, the count written before the next line",
       {{"a", 0s}, {"a", 1s}, {"a", 2s}, {"b", 3s}},
       {"a", "a (\u00D72)", "b"}},
      {"the count of the last line is written at the end",
       {{"a", 0s}, {"a", 1s}},
       {"a", "a (\u00D71)"}},
      {"copies that go on are written as a count once a minute",
       {{"a", 0s}, {"a", 30s}, {"a", 59s}, {"a", 60s}, {"a", 61s}, {"a", 130s}, {"b", 131s}},
       {"a", "a (\u00D73)", "a (\u00D72)", "b"}},
      {"the same text under another tag is another line",
       {{"[One] x", 0s}, {"[Two] x", 0s}, {"[Two] x", 0s}},
       {"[One] x", "[Two] x", "[Two] x (\u00D71)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogRepeats repeats;
    const TimePoint start{};
    std::vector<std::string> written;
    for (const Step& step : c.steps)
      for (std::string& line : repeats.take(step.line, start + step.at))
        written.push_back(std::move(line));
    if (auto count = repeats.flush())
      written.push_back(*count);
    EXPECT_EQ(written, c.written);
    EXPECT_FALSE(repeats.flush()); // written once
  }
}

// The process's own log: 20,000 copies of one line grow it by a few lines, and the count of the
// last copies reaches it at the exit.
TEST(LogRepeats, TheLogOfAProcessGrowsByTheCountNotTheCopies) {
  // The pid keeps test processes running at the same time out of each other's file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("orv-log-repeats-" + std::to_string(::getpid()) + ".txt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    Log::setSink({});
    Log::line("Test", "start"); // after what earlier tests of this process left uncounted
    Log::line("Hotkey", "A press");
    for (int i = 0; i < 20000; ++i)
      Log::line("Hotkey", "A take waits");
    Log::line("Panel", "Shown");
    for (int i = 0; i < 3; ++i)
      Log::line("Hotkey", "A take waits");
    // Unlike _exit, std::exit runs exit handlers and static destructors and flushes stdio, and the
    // final ×2 is expected to reach the file during that.
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  std::filesystem::remove(file);
  // Everything up to the marker is dropped, since the forked child may carry over output or counts
  // from tests run before.
  const auto start = std::find(lines.begin(), lines.end(), "[Test] start");
  ASSERT_NE(start, lines.end());
  lines.erase(lines.begin(), start + 1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"[Hotkey] A press", "[Hotkey] A take waits",
                                      "[Hotkey] A take waits (\u00D719999)", "[Panel] Shown",
                                      "[Hotkey] A take waits", "[Hotkey] A take waits (\u00D72)"}));
}

} // namespace
} // namespace orv
