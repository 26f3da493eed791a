// The build's programs for a session run as another user: behind a folder only root may enter
// (a checkout in /root), each gets a place the session's user may run it from.
#include "app/testkit/SessionPrograms.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using orv::testing::SessionPrograms;

constexpr uid_t nobody = 65534;

void writeProgram(const fs::path& file, mode_t mode) {
  std::ofstream(file) << "#!/bin/sh\nexit 7\n";
  ::chmod(file.c_str(), mode);
}

// The exit status of `program` run as nobody, or -1.
int runAsNobody(const fs::path& program) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
      ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SessionPrograms, AProgramBehindAClosedFolderIsPlacedWithItsCompanions) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to ask as another user";
  // The test's own temporary folder must be passable, as the harnesses make it.
  const fs::path tmp = fs::temp_directory_path();
  ::chmod(tmp.c_str(), 0711);
  const fs::path closed = tmp / "closed", open = tmp / "open";
  fs::create_directories(closed / "bin");
  fs::create_directories(open);
  ::chmod(closed.c_str(), 0700);
  ::chmod(open.c_str(), 0755);
  writeProgram(closed / "bin" / "app", 0700);    // only its owner may run it: copied
  writeProgram(closed / "bin" / "helper", 0755); // linked
  writeProgram(open / "tool", 0755);
  EXPECT_FALSE(SessionPrograms::mayRun(closed / "bin" / "app", nobody, nobody));
  EXPECT_FALSE(SessionPrograms::mayRun(closed / "bin" / "helper", nobody, nobody));
  EXPECT_EQ(runAsNobody(closed / "bin" / "helper"), 127);

  SessionPrograms programs(tmp / "session", nobody, nobody);
  std::string error;
  const fs::path app = programs.reachable(closed / "bin" / "app", {"helper", "absent"}, &error);
  ASSERT_FALSE(app.empty()) << error;
  EXPECT_EQ(app.filename(), "app");
  EXPECT_EQ(runAsNobody(app), 7);
  EXPECT_EQ(runAsNobody(app.parent_path() / "helper"), 7) << "the companion came along";
  EXPECT_FALSE(fs::exists(app.parent_path() / "absent"));
  EXPECT_EQ(programs.reachable(closed / "bin" / "app"), app) << "placed once";

  EXPECT_EQ(programs.reachable(open / "tool"), open / "tool") << "reachable where it is";
}

TEST(SessionPrograms, TheTestsOwnUserRunsEveryProgramWhereItIs) {
  const fs::path tool = fs::temp_directory_path() / "tool";
  writeProgram(tool, 0700);
  SessionPrograms programs(fs::temp_directory_path() / "session", ::geteuid(), ::getegid());
  EXPECT_EQ(programs.reachable(tool), tool);
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "session"));
}

} // namespace
