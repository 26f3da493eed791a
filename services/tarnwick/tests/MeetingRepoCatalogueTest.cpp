// The repository catalogue on a temporary home folder with real git repositories.
#include "services/tarnwick/MeetingRepoCatalogue.h"
#include "services/tarnwick/ChildProcess.h"
#include "services/tarnwick/tests/TarnwickTestSupport.h"

#include "base/ManualClock.h"
#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Runs git with `arguments`; true when it exits with 0.
bool git(const std::vector<std::string>& arguments) {
  // Identity and default branch travel as -c options, so commits work on a machine with no git
  // configuration. Git reads such options only before the subcommand, hence the caller's words go
  // on the end.
  std::vector<std::string> all = {
      "-c", "user.name=Test", "-c", "user.email=test@example.org", "-c", "init.defaultBranch=main"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  auto child =
      ChildProcess::start({MeetingRepoCatalogue::gitProgram, all, std::nullopt, std::nullopt,
                           ChildProcess::Stream::nullDevice(), ChildProcess::Stream::nullDevice(),
                           ChildProcess::Stream::nullDevice()});
  child->wait();
  return child->exitCode() == 0;
}

class MeetingRepoCatalogueTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(MeetingRepoCatalogue::gitProgram))
      GTEST_SKIP() << "needs /usr/bin/git";
    // Entries other tests of this process left behind are stale on this clock.
    static int tests = 0;
    // Each test has a fresh clock but shares the process-wide cache. The count is raised before
    // multiplying, so the first test starts at 1,000,000 s and the second at 2,000,000 s, a gap
    // far beyond the 300 s after which an entry is scanned anew.
    clock.advanceSeconds(1e6 * ++tests);
  }
  test::TempFolder temp;
  // Built from temp, so it must be declared after it. The canonical form matters because expected
  // paths are compared as text with what the catalogue reports.
  const std::string home = MeetingRepoCatalogue::canonicalPath(temp.path().string());
  ManualClock clock;

  std::string at(const std::string& relative) const { return home + "/" + relative; }
  std::string repo(const std::string& relative) {
    fs::create_directories(at(relative));
    EXPECT_TRUE(git({"init", "-q", at(relative)})) << relative;
    return at(relative);
  }
  std::vector<MeetingRepoCandidate> catalogue(std::vector<std::string> roots) {
    return MeetingRepoCatalogue::catalogue({std::move(roots)}, clock, home);
  }
  std::vector<std::string> paths(std::vector<std::string> roots) {
    std::vector<std::string> out;
    for (const auto& candidate : catalogue(std::move(roots)))
      out.push_back(candidate.path);
    return out;
  }
  // Gives the error's text, or a marker when the roots pass, so a failed comparison shows which
  // refusal came. Only MeetingLiveError is caught; another exception fails the test.
  std::string refusal(std::vector<std::string> roots) {
    try {
      catalogue(std::move(roots));
    } catch (const MeetingLiveError& e) {
      return e.description();
    }
    return "(accepted)";
  }
};

using Paths = std::vector<std::string>;

} // namespace

TEST_F(MeetingRepoCatalogueTest, DefaultRootIsCodeInHome) {
  EXPECT_EQ(paths({}), Paths{}) << "no Code folder: an empty list, not an error";
  // The empty answer for the default root is cached too, so time must pass before the new
  // repository can be seen.
  clock.advanceSeconds(301);
  repo("Code/MyAPIServer");
  auto found = catalogue({});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, at("Code/MyAPIServer"));
  EXPECT_EQ(found[0].name, "MyAPIServer");
  // Words split where the case changes, and a run of capitals stays whole except for the letter
  // that starts the next word: My, API, Server.
  EXPECT_EQ(found[0].aliases, (std::vector<std::string>{"My API Server", "My-API-Server"}));
  EXPECT_EQ(found[0].score, 0);
}

TEST_F(MeetingRepoCatalogueTest, RootsAreCheckedBeforeAnything) {
  test::TempFolder outside;
  fs::create_directories(at("Code"));
  fs::create_symlink(outside.path(), at("out"));
  EXPECT_EQ(refusal({"Code"}), MeetingRepoCatalogue::relativeRootText);
  // One bad root refuses the whole call, even after a good one.
  EXPECT_EQ(refusal({at("Code"), "./x"}), MeetingRepoCatalogue::relativeRootText);
  EXPECT_EQ(refusal({outside.path().string()}), MeetingRepoCatalogue::outsideRootText);
  EXPECT_EQ(refusal({at("out")}), MeetingRepoCatalogue::outsideRootText) << "a link out of home";
  // Lexically this climbs from Code to home and then to the parent of home.
  EXPECT_EQ(refusal({at("Code/../..")}), MeetingRepoCatalogue::outsideRootText);
  // Only a bare tilde or a tilde with a slash means home; another user's tilde form is refused as
  // outside, not as relative.
  EXPECT_EQ(refusal({"~root/x"}), MeetingRepoCatalogue::outsideRootText);
  EXPECT_EQ(refusal({"~/Code", "~", home}), "(accepted)") << "tilde roots and home itself";
}

TEST_F(MeetingRepoCatalogueTest, SameFolderWrittenTwiceIsOneRootAndOneCacheKey) {
  repo("Code/a");
  EXPECT_EQ(paths({at("Code")}), Paths{at("Code/a")});
  // Made after the first scan, so its absence from the next answer proves that no new walk took
  // place.
  repo("Code/b");
  // All three spellings reduce to home/Code: a trailing slash, a detour up to home and back, and
  // the tilde. They must collapse before the cache key is built.
  EXPECT_EQ(paths({at("Code/"), at("Code/a/../../Code"), "~/Code"}), Paths{at("Code/a")})
      << "answered from the cache of the first call";
  // Exactly 300 s, with no second to spare, pins the boundary: an entry of that age is already
  // stale.
  clock.advanceSeconds(300);
  EXPECT_EQ(paths({at("Code")}), (Paths{at("Code/a"), at("Code/b")})) << "300 s later: a new scan";
}

TEST_F(MeetingRepoCatalogueTest, DepthSkippedNamesAndHiddenFolders) {
  // Counted from the root, "four" sits at level 4 and is found, while "five" sits at level 5 and
  // is left out.
  repo("Code/1/2/3/four");
  repo("Code/1/2/3/4/five");
  for (const char* skipped : {"node_modules", "Pods", "DerivedData", "dist", ".hidden"})
    repo(std::string("Code/") + skipped + "/r");
  EXPECT_EQ(paths({at("Code")}), Paths{at("Code/1/2/3/four")});
  // The roots are passed with dist first, yet .hidden comes first in the answer: results are
  // ordered by path, not by root.
  EXPECT_EQ(paths({at("Code/dist"), at("Code/.hidden")}),
            (Paths{at("Code/.hidden/r"), at("Code/dist/r")}))
      << "a root with such a name is still walked";
}

TEST_F(MeetingRepoCatalogueTest, NestedRepositoriesBothCount) {
  repo("Code/outer");
  repo("Code/outer/inner");
  // The name .git alone is not enough; git itself has to accept the folder.
  test::writeFile(at("Code/refused/.git"), "not a git folder\n", 0644);
  fs::create_directories(at("Code/bare"));
  EXPECT_TRUE(git({"init", "-q", "--bare", at("Code/bare/b.git")}));
  EXPECT_EQ(paths({at("Code")}), (Paths{at("Code/outer"), at("Code/outer/inner")}))
      << "a .git git refuses, and a bare repository, give nothing";
}

TEST_F(MeetingRepoCatalogueTest, LinkedWorktreesReportTheirMainRepository) {
  std::string main = repo("Projects/main");
  // A worktree needs a commit to branch from, and an empty one will do.
  ASSERT_TRUE(git({"-C", main, "commit", "-q", "--allow-empty", "-m", "first"}));
  ASSERT_TRUE(git({"-C", main, "worktree", "add", "-q", at("Code/wt"), "-b", "wt"}));
  auto found = catalogue({at("Code")});
  ASSERT_EQ(found.size(), 1u);
  // The walk covers only Code, yet the answer lies in Projects: the main repository need not be
  // under a scanned root, only inside home.
  EXPECT_EQ(found[0].path, main);
  EXPECT_EQ(found[0].name, "main");

  test::TempFolder outside;
  std::string away = (outside.path() / "away").string();
  ASSERT_TRUE(git({"init", "-q", away}));
  ASSERT_TRUE(git({"-C", away, "commit", "-q", "--allow-empty", "-m", "first"}));
  ASSERT_TRUE(git({"-C", away, "worktree", "add", "-q", at("Other/wt"), "-b", "wt"}));
  EXPECT_EQ(paths({at("Other")}), Paths{}) << "its main repository is outside home";
}

TEST_F(MeetingRepoCatalogueTest, SubmoduleByItsGitdirLine) {
  std::string parent = repo("Code/parent");
  fs::create_directories(parent + "/.git/modules");
  ASSERT_TRUE(
      git({"init", "-q", "--separate-git-dir", parent + "/.git/modules/sub", parent + "/sub"}));
  // Replaces the line git wrote with a relative one, which has to be resolved against the folder
  // holding the .git file, not against the process's working folder.
  test::writeFile(parent + "/sub/.git", "gitdir: ../.git/modules/sub\n", 0644);
  // A submodule counts under its own working folder, unlike a linked worktree, which is reported
  // as its main repository.
  EXPECT_EQ(paths({at("Code")}), (Paths{parent, parent + "/sub"}));
}

TEST_F(MeetingRepoCatalogueTest, AtMostFiveHundred) {
  std::string first = repo("template/r");
  fs::create_directories(at("Many"));
  // Copying one repository avoids 501 runs of git init. Names run from 1000 to 1500, all four
  // digits, and their number is one above the limit.
  for (int i = 0; i < 501; ++i)
    fs::copy(first, at("Many/" + std::to_string(1000 + i)), fs::copy_options::recursive);
  auto found = paths({at("Many")});
  EXPECT_EQ(found.size(), 500u);
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

TEST_F(MeetingRepoCatalogueTest, MoreThanFifteenLiveEntriesClearTheCache) {
  for (int i = 1; i <= 17; ++i)
    fs::create_directories(at("r" + std::to_string(i)));
  for (int i = 1; i <= 16; ++i)
    EXPECT_EQ(paths({at("r" + std::to_string(i))}), Paths{});
  // A scan of r1 would now find this, so the next empty answer can only come from the cache.
  repo("r1/new");
  EXPECT_EQ(paths({at("r1")}), Paths{}) << "still cached among 16 entries";
  // Storing r16 met 15 entries and cleared nothing; storing r17 meets 16, which is more than 15,
  // so r1 is forgotten. The clock stands still throughout, so age plays no part.
  EXPECT_EQ(paths({at("r17")}), Paths{});
  EXPECT_EQ(paths({at("r1")}), Paths{at("r1/new")}) << "the 17th store cleared the others";
}

TEST_F(MeetingRepoCatalogueTest, TheDeadlineEndsTheScanWithWhatItHas) {
  repo("Code/a");
  // Every inspection slot is taken, so the walk waits for one until the deadline.
  auto& slots = MeetingRepoCatalogue::inspectionSlots();
  int held = 0;
  // A deadline of now makes the call give up at once when no slot is free, so the loop ends after
  // taking them all.
  while (slots.acquireUntil(clock, clock.now()))
    ++held;
  ASSERT_EQ(held, 8);
  // Work that outlives the call may still read its clock for a while.
  static ManualClock& lasting = *new ManualClock;
  lasting.advanceSeconds(1e9);
  std::atomic<bool> done = false;
  // A placeholder entry, so that an empty result at the end proves the call assigned one.
  std::vector<MeetingRepoCandidate> found = {{"(none)", "", {}, 0}};
  std::thread call([&] {
    found = MeetingRepoCatalogue::catalogue({{at("Code")}}, lasting, home);
    done = true;
  });
  // The call waits on this clock, so this thread must move it: one clock second per 20 ms, at most
  // 200 s. That stays under the 300 s cache life, which the last check relies on.
  for (int i = 0; i < 200 && !done; ++i) {
    lasting.advanceSeconds(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Joining first keeps the slots taken for the whole call and makes reading the result free of
  // races. The slots are shared by the process, so later tests need them back.
  call.join();
  for (int i = 0; i < held; ++i)
    slots.release();
  EXPECT_EQ(found, std::vector<MeetingRepoCandidate>{}) << "no slot came free in time";
  // With the slots free again a new scan would find Code/a; the empty answer shows the cache was
  // used.
  EXPECT_EQ(MeetingRepoCatalogue::catalogue({{at("Code")}}, lasting, home), found)
      << "the partial result is cached like any other";
}
