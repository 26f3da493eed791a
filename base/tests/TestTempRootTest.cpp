// The test programs' private temporary folder: every program runs inside one, it goes when the
// program ends (also for a folder a test made unreadable), a forked child leaves its parent's
// alone, and a later start removes only the folders whose program is gone.
#include "base/testing/TestTempRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using orv::testing::TestTempRoot;

namespace {

// Sets an environment variable for one scope.
class ScopedVariable {
public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
      saved_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A process id that no process holds any more.
pid_t finishedPid() {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

void ageBy(const fs::path& folder, long seconds) {
  const fs::file_time_type then = fs::last_write_time(folder) - std::chrono::seconds(seconds);
  fs::last_write_time(folder, then);
}

fs::path privateParent() {
  std::string pattern = (fs::temp_directory_path() / "parent-XXXXXX").string();
  EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
  return pattern;
}

} // namespace

TEST(TestTempRoot, ThisProgramRunsInsideItsOwnFolder) {
  const fs::path tmp = fs::temp_directory_path();
  EXPECT_TRUE(fs::is_directory(tmp));
  EXPECT_EQ(tmp.filename().string().rfind("orv-test-" + std::to_string(::getpid()) + "-", 0), 0u)
      << tmp;
}

TEST(TestTempRoot, TheFolderGoesAtTheEndWithUnreadableFoldersAndWithoutFollowingLinks) {
  const fs::path parent = privateParent();
  const fs::path outside = parent / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "kept.txt") << "not ours";
  fs::path made;
  ScopedVariable tmpdir("TMPDIR", parent.string());
  {
    TestTempRoot root;
    made = root.folder();
    ASSERT_TRUE(fs::is_directory(made));
    EXPECT_EQ(fs::temp_directory_path(), made);
    fs::create_directories(made / "locked" / "inner");
    std::ofstream(made / "locked" / "inner" / "file") << "x";
    ::chmod((made / "locked").c_str(), 0);
    fs::create_directory_symlink(outside, made / "link");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(outside / "kept.txt")) << "a link inside was followed";
  EXPECT_EQ(fs::temp_directory_path(), parent) << "TMPDIR is given back";
  fs::remove_all(parent);
}

TEST(TestTempRoot, AForkedChildThatExitsLeavesItsParentsFolder) {
  const fs::path parent = privateParent();
  ScopedVariable tmpdir("TMPDIR", parent.string());
  TestTempRoot root;
  const pid_t child = ::fork();
  if (child == 0)
    std::exit(0); // runs the destructors a child inherited
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(fs::is_directory(root.folder()));
  fs::remove_all(parent);
}

TEST(TestTempRoot, KeepingIsAskedForByAVariable) {
  const fs::path parent = privateParent();
  fs::path made;
  {
    ScopedVariable tmpdir("TMPDIR", parent.string());
    ScopedVariable keep("ORV_KEEP_TEST_TMP", "1");
    TestTempRoot root;
    made = root.folder();
  }
  EXPECT_TRUE(fs::is_directory(made));
  fs::remove_all(parent);
}

TEST(TestTempRoot, AStartRemovesOnlyFoldersAbandonedAnHourAgo) {
  const fs::path parent = privateParent();
  const std::string dead = std::to_string(finishedPid());
  const std::string alive = std::to_string(::getppid());
  struct Case {
    std::string name;
    long age;
    bool kept;
    bool removed;
  };
  const Case cases[] = {
      {"orv-test-" + dead + "-aaaaaa", 7200, false, true},
      {"orv-test-" + dead + "-bbbbbb", 60, false, false},    // its program may just have ended
      {"orv-test-" + dead + "-cccccc", 7200, true, false},   // kept on purpose
      {"orv-test-" + alive + "-dddddd", 7200, false, false}, // its program still runs
      {"orv-other-" + dead + "-eeeeee", 7200, false, false}, // not a test folder
  };
  for (const Case& c : cases) {
    fs::create_directories(parent / c.name / "inside");
    if (c.kept)
      std::ofstream(parent / c.name / ".kept") << "1";
    ageBy(parent / c.name, c.age);
  }
  {
    ScopedVariable tmpdir("TMPDIR", parent.string());
    TestTempRoot root;
  }
  for (const Case& c : cases)
    EXPECT_EQ(!fs::exists(parent / c.name), c.removed) << c.name;
  fs::remove_all(parent);
}
