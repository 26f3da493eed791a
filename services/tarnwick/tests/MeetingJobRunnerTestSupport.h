/*
 * Runs real git commands and waits on real child processes, so that job runner tests work against
 * actual repositories. makeRepository builds its single commit through git, which gives each
 * command a fixed author and no signing, so the machine's own git settings for these do not
 * matter. eventually waits for work that finishes in its own time, and fullClaudeHelp stands in
 * for the help text from which the options are chosen.
 */
#pragma once

#include "base/ManualClock.h"
#include "base/TextTrim.h"
#include "services/tarnwick/ChildProcess.h"
#include "services/tarnwick/MeetingJobRunner.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace orv::test {

// Git's trimmed output in `folder`, with a fixed author; expects success.
inline std::string git(const std::filesystem::path& folder, std::vector<std::string> arguments) {
  std::vector<std::string> all = {
      "-C", folder.string(),       "-c", "user.name=Test", "-c", "user.email=test@example.invalid",
      "-c", "commit.gpgsign=false"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  auto child = ChildProcess::start(
      {"/usr/bin/git", all, std::nullopt, std::nullopt, ChildProcess::Stream::nullDevice(),
       ChildProcess::Stream::piped(), ChildProcess::Stream::nullDevice()});
  std::string out;
  char buffer[4096];
  // Reads to the end before waiting. A child with more output than the pipe holds would block on
  // writing, and a wait placed first would never return.
  for (ssize_t n; (n = ::read(child->output().get(), buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<size_t>(n));
  child->wait();
  EXPECT_EQ(child->exitCode(), 0) << "git " << arguments.front();
  return std::string(TextTrim::whitespace(out));
}

// A repository with one commit.
inline void makeRepository(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Names the branch, since git's default depends on its configuration.
  git(folder, {"init", "-q", "-b", "main"});
  writeFile(folder / "README", "hello\n", 0644);
  git(folder, {"add", "README"});
  git(folder, {"commit", "-qm", "Start"});
}

// Polls `done` on the real clock, for work that real child processes do.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The limit is checked only after done has said no, so done runs at least once even with a
    // limit of zero.
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Every option of Claude Code's that a job passes on.
inline const char* fullClaudeHelp =
    "Usage: claude [options]\n --output-format --verbose --permission-mode --strict-mcp-config "
    "--mcp-config --settings --allowedTools --setting-sources --tools "
    "--no-session-persistence --no-chrome --disable-slash-commands";

} // namespace orv::test
