// Whole job runs: real git repositories and worktrees, the fake `claude` as the agent.
#include "services/tarnwick/MeetingJobRunner.h"
#include "services/tarnwick/tests/MeetingJobRunnerTestSupport.h"

#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>

using namespace orv;
namespace fs = std::filesystem;
using Runner = MeetingJobRunner;
using Status = MeetingAgentJobStatus;
using json = nlohmann::json;
using Lines = std::vector<std::string>;

namespace {

// No base commit is named; a test that needs one sets it on the returned request. The id is worked
// into the card and hash texts, so requests with different ids differ there too.
MeetingAgentJobRequest jobRequest(const std::string& id, const fs::path& repo) {
  return {id,           "session-1",      "card-" + id,       repo.string(),
          std::nullopt, "Add the change", {"Should it log?"}, {"We said so."},
          "hash-" + id};
}

// The text holds a blank line on purpose: it has to become the two progress lines "Edited" and
// "Committed", without an empty one between. The result text becomes the job's summary.
std::string successStream() {
  json progress = {
      {"type", "assistant"},
      {"message", {{"content", {{{"type", "text"}, {"text", "Edited\n\nCommitted"}}}}}}};
  json result = {{"type", "result"}, {"subtype", "success"}, {"result", "All done"}};
  return progress.dump() + "\n" + result.dump() + "\n";
}

// One runner for each test, over a real repository in a temporary folder. A manual clock drives
// the time limits, while the waiting for threads and child processes happens in real time.
class MeetingJobRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Resolves symbolic links in the temporary path first, because the tests compare paths as text
    // with those in the job and the prompt.
    base = fs::canonical(temp.path());
    code = base / "Code";
    repo = code / "app";
    test::makeRepository(repo);
    fs::create_directories(base / "rec");
    test::installFakeClaude(base / "bin");
    test::writeFile(base / "stream", successStream(), 0644);
    environment("FAKE_CLAUDE_RECORD", (base / "rec").string());
    // In this mode the fake makes a commit; tests that want an agent without one switch to
    // "stream".
    environment("FAKE_CLAUDE_MODE", "commit");
    environment("FAKE_CLAUDE_STREAM", (base / "stream").string());
    environment("FAKE_CLAUDE_HELP", test::fullClaudeHelp);
  }
  void TearDown() override {
    // The runner goes first: while it lives it can start agents, and these read the variables
    // removed below.
    runner_.reset();
    for (const auto& name : set_)
      ::unsetenv(name.c_str());
  }
  // Sets the variable and notes its name for TearDown, which removes it and does not restore an
  // earlier value. A name noted twice does no harm, since removing an unset variable does nothing.
  void environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
    set_.push_back(name);
  }
  // Creates the runner on the first call and returns the same one afterwards. The timeout
  // therefore counts on that first call alone: after runner(30), a plain runner() still has 30
  // seconds.
  Runner& runner(double timeout = 60) {
    if (!runner_)
      runner_ = std::make_unique<Runner>(base / "Jobs", code, base / "bin/claude", timeout, clock,
                                         Runner::Limits{seconds(60), seconds(15), seconds(5)});
    return *runner_;
  }
  // The job once it has that status and its run (if any) has ended.
  MeetingAgentJob waitFor(const std::string& id, Status status) {
    // Declared outside the lambda, so that after a failed wait the message can show the last
    // status seen.
    MeetingAgentJob job;
    EXPECT_TRUE(test::eventually([&] {
      job = runner().status(id);
      return job.status == status;
    })) << id
        << " is " << static_cast<int>(job.status);
    // A final status can come before the run is over; a cancelled job, for one, may still have
    // processes to stop. Waiting here lets the tests look at files and counts afterwards. It is
    // skipped for queued and running, where the job is still active.
    if (status != Status::running && status != Status::queued)
      EXPECT_TRUE(test::eventually([] { return !Runner::hasActiveJobs(); }));
    return job;
  }
  // The runs of the fake agent so far.
  size_t agentRuns() const {
    // One .args file stands for one run of the agent; the comparison adds 1 or 0.
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(base / "rec"))
      n += entry.path().extension() == ".args";
    return n;
  }
  // Looks in the job's own folder, which must exist: directory_iterator throws otherwise.
  std::vector<fs::path> settingsFiles(const std::string& id) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(base / "Jobs" / id))
      if (entry.path().filename().string().starts_with("settings-"))
        out.push_back(entry.path());
    return out;
  }

  test::TempFolder temp;
  fs::path base, code, repo;
  ManualClock clock;

private:
  std::unique_ptr<Runner> runner_;
  std::vector<std::string> set_;
};

} // namespace

TEST_F(MeetingJobRunTest, AJobCommitsOnItsOwnBranchInAWorktreeBesideTheRepository) {
  // The commit before the job, against which both the new branch and the user's checkout are
  // measured.
  std::string base0 = test::git(repo, {"rev-parse", "HEAD"});
  auto queued = runner().start(jobRequest("job1", repo));
  EXPECT_EQ(queued.status, Status::queued);
  auto job = waitFor("job1", Status::succeeded);

  fs::path worktree = code / ".meeting-worktrees" / "job1";
  EXPECT_EQ(job.branch, "feat/meeting-job1");
  EXPECT_EQ(job.worktreePath, worktree.string());
  EXPECT_EQ(job.resultSummary, "All done");
  EXPECT_TRUE(job.blockers.empty());
  ASSERT_TRUE(job.commit);
  EXPECT_NE(*job.commit, base0);
  // The commit in the job is the head of the worktree, so it is the agent's own commit and not the
  // one it started from.
  EXPECT_EQ(test::git(worktree, {"rev-parse", "HEAD"}), *job.commit);
  EXPECT_EQ(test::git(worktree, {"rev-parse", "--abbrev-ref", "HEAD"}), "feat/meeting-job1");
  EXPECT_EQ(test::git(repo, {"rev-parse", "HEAD"}), base0); // the user's checkout is untouched
  // The base commit is reported twice, before and after the agent's own lines.
  EXPECT_EQ(job.progress,
            (Lines{"Branch: feat/meeting-job1", "Worktree: " + worktree.string(),
                   "Base commit: " + base0, "Edited", "Committed", "Base commit: " + base0}));
  EXPECT_TRUE(job.startedAt && job.finishedAt);
  // The agent got the prompt, ran in the worktree, and its settings file is gone.
  std::string prompt = test::readFile(worktree / "change.txt");
  EXPECT_TRUE(prompt.starts_with("Task:\nAdd the change\n")) << prompt;
  EXPECT_NE(prompt.find("Work only in this worktree: " + worktree.string()), std::string::npos);
  EXPECT_TRUE(settingsFiles("job1").empty());
  EXPECT_EQ(test::permissions(code / ".meeting-worktrees"), 0700u);
}

TEST_F(MeetingJobRunTest, AgentsWithoutASuccessfulResultFailTheJob) {
  struct Case {
    std::string name;
    std::string stream;
    std::string exit;
  };
  // Each case breaks one condition and keeps the others: no result event, a result marked as an
  // error, and a good stream with exit status 1. So a zero exit alone is not enough, and neither
  // is a good result.
  const Case cases[] = {
      {"no result event", "{\"type\":\"assistant\"}\n", "0"},
      {"error result", "{\"type\":\"result\",\"is_error\":true,\"result\":\"No\"}\n", "0"},
      {"non-zero exit", successStream(), "1"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(base / "stream", c.stream, 0644);
    // The value stays set for the next round, so every case gives its own, even when it is 0.
    environment("FAKE_CLAUDE_EXIT", c.exit);
    std::string id = "fail" + std::to_string(n++);
    // The comma operator finishes start first and then gives the result of waitFor. Each round
    // needs a new id, since a known one would return the stored job.
    auto job = (runner().start(jobRequest(id, repo)), waitFor(id, Status::failed));
    EXPECT_EQ(job.blockers, Lines{Runner::agentFailedText});
    EXPECT_TRUE(job.commit.has_value()); // the agent did commit
    EXPECT_TRUE(job.finishedAt.has_value());
    EXPECT_TRUE(settingsFiles(id).empty());
  }
}

TEST_F(MeetingJobRunTest, PlainTextModeAndNoCommit) {
  // The help names none of the options, so the agent's output is taken as plain text and not as
  // JSON events.
  environment("FAKE_CLAUDE_HELP", "Usage: claude -p");
  environment("FAKE_CLAUDE_MODE", "stream");
  test::writeFile(base / "stream", "Nothing needed to change.\n" + std::string(3000, 'z'), 0644);
  auto job = (runner().start(jobRequest("text1", repo)), waitFor("text1", Status::succeeded));
  EXPECT_EQ(job.commit, std::nullopt);
  // The summary is cut to 2000 characters: the sentence and its line break take 26, which leaves
  // 1974 of the 3000 letters.
  EXPECT_EQ(job.resultSummary, "Nothing needed to change.\n" + std::string(1974, 'z'));
  // Without the options in its help, the agent gets only the prompt.
  EXPECT_EQ(agentRuns(), 1u);

  // In plain text mode there is no result event to miss, so empty output is what fails the job.
  test::writeFile(base / "stream", "", 0644);
  job = (runner().start(jobRequest("text2", repo)), waitFor("text2", Status::failed));
  EXPECT_EQ(job.blockers, Lines{Runner::agentFailedText});
}

TEST_F(MeetingJobRunTest, ABadBaseCommitFailsBeforeAnyWorktree) {
  auto req = jobRequest("base1", repo);
  req.baseCommit = "no-such-commit";
  auto job = (runner().start(req), waitFor("base1", Status::failed));
  // Git refuses the name first, so no worktree folder appears and the agent is not started.
  EXPECT_EQ(job.blockers, Lines{Runner::gitFailedText});
  EXPECT_FALSE(fs::exists(code / ".meeting-worktrees" / "base1"));
  EXPECT_EQ(agentRuns(), 0u);

  // A named base commit is where the branch starts.
  std::string first = test::git(repo, {"rev-parse", "HEAD"});
  // Moves the repository's head past the commit named below; without this step a runner that
  // ignored baseCommit would pass as well.
  test::git(repo, {"commit", "-q", "--allow-empty", "-m", "Later"});
  req = jobRequest("base2", repo);
  req.baseCommit = first;
  job = (runner().start(req), waitFor("base2", Status::succeeded));
  // The agent's commit sits directly on the named one. Had the branch started at the head, its
  // parent would be "Later".
  EXPECT_EQ(test::git(code / ".meeting-worktrees/base2", {"rev-parse", "HEAD~1"}), first);
}

TEST_F(MeetingJobRunTest, TheTimeOutStopsTheAgentAndFailsTheJob) {
  environment("FAKE_CLAUDE_MODE", "stream");
  environment("FAKE_CLAUDE_TICKS", "600");
  // The first call to runner() in this test, so the limit of 30 seconds takes effect.
  runner(30).start(jobRequest("slow1", repo));
  // The clock may be moved only once the agent runs; the two steps below then add up to exactly
  // its 30 seconds.
  ASSERT_TRUE(test::eventually([&] { return agentRuns() == 1; }));
  clock.advanceSeconds(29);
  EXPECT_EQ(runner().status("slow1").status, Status::running);
  clock.advanceSeconds(1);
  auto job = waitFor("slow1", Status::failed);
  EXPECT_EQ(job.blockers, Lines{Runner::timedOutText});
  EXPECT_TRUE(settingsFiles("slow1").empty());
}

TEST_F(MeetingJobRunTest, OneJobPerRepositoryAtATimeOtherRepositoriesAtOnce) {
  fs::path other = code / "other";
  test::makeRepository(other);
  // Keeps each agent busy for a while, so that the jobs have the chance to overlap.
  environment("FAKE_CLAUDE_TICKS", "40");
  runner().start(jobRequest("first", repo));
  // The first job has to hold the repository before the second is started; otherwise the order of
  // the two would be open.
  waitFor("first", Status::running);
  EXPECT_EQ(runner().start(jobRequest("second", repo)).status, Status::queued);
  // start returns a queued job here too, although this repository is free; the wait below shows
  // that it runs without waiting for the first.
  EXPECT_EQ(runner().start(jobRequest("elsewhere", other)).status, Status::queued);
  waitFor("elsewhere", Status::running);
  EXPECT_EQ(runner().status("second").status, Status::queued);
  // Starting the same id again gives the stored job; nothing more runs.
  EXPECT_EQ(runner().start(jobRequest("second", repo)).id, "second");

  auto first = waitFor("first", Status::succeeded);
  auto second = waitFor("second", Status::succeeded);
  waitFor("elsewhere", Status::succeeded);
  // The second job starts no earlier than the first one ends, which shows that the two did not
  // overlap.
  EXPECT_GE(*second.startedAt, *first.finishedAt);
  EXPECT_EQ(second.branch, "feat/meeting-second");
  // Four calls to start, but three runs, as "second" was given twice.
  EXPECT_EQ(agentRuns(), 3u);
  EXPECT_FALSE(Runner::hasActiveJobs());
}

TEST_F(MeetingJobRunTest, CancelAQueuedJobAndItNeverRuns) {
  environment("FAKE_CLAUDE_TICKS", "10");
  runner().start(jobRequest("first", repo));
  // The same repository as the first job, so this one has to wait and can be cancelled while still
  // queued.
  runner().start(jobRequest("waiting", repo));
  auto cancelled = runner().cancel("waiting");
  EXPECT_EQ(cancelled.status, Status::cancelled);
  EXPECT_TRUE(cancelled.finishedAt.has_value());
  auto done = waitFor("first", Status::succeeded);
  EXPECT_EQ(runner().cancel("first"), done); // final jobs stay as they are
  EXPECT_TRUE(test::eventually([&] { return !Runner::hasActiveJobs(); }));
  // Compared after the first job has ended, when the queue would have moved on: the cancelled job
  // is unchanged.
  EXPECT_EQ(runner().status("waiting"), cancelled);
  EXPECT_FALSE(fs::exists(code / ".meeting-worktrees" / "waiting"));
  EXPECT_EQ(agentRuns(), 1u);
}

TEST_F(MeetingJobRunTest, CancelARunningJobStopsItsWholeProcessGroup) {
  environment("FAKE_CLAUDE_MODE", "stream");
  environment("FAKE_CLAUDE_TICKS", "600");
  // Makes the fake leave a second process in the background and write its pid to bg.pid, so the
  // test can follow a member of the group other than the agent itself.
  environment("FAKE_CLAUDE_BACKGROUND", "1");
  runner().start(jobRequest("busy", repo));
  ASSERT_TRUE(test::eventually([&] { return fs::exists(base / "rec/bg.pid"); }));
  pid_t background = std::stoi(test::readFile(base / "rec/bg.pid"));
  // The settings file exists while the agent runs; the last check of this test shows that it is
  // removed even after a cancel.
  ASSERT_EQ(settingsFiles("busy").size(), 1u);

  // cancel returns the final status at once, while the processes are still being stopped.
  auto job = runner().cancel("busy");
  EXPECT_EQ(job.status, Status::cancelled);
  // The background member ignores SIGTERM, from cancel and then from the run's stop, and
  // outlives the grace time's start... (The two come 25 ms apart: a member not scheduled in
  // between has the second arrive while the first is pending, and sees one.)
  ASSERT_TRUE(test::eventually([&] {
    std::string seen = test::readFile(base / "rec/bg.term");
    return seen == "term\n" || seen == "term\nterm\n";
  }));
  // The manual clock has not moved, so the grace time cannot have passed and the process must
  // still be there.
  EXPECT_EQ(::kill(background, 0), 0);
  // ...and gets SIGKILL once five seconds have passed.
  clock.advanceSeconds(5);
  // The job counts as active until its group has been dealt with, although its status was final
  // long before.
  EXPECT_TRUE(test::eventually([&] { return !Runner::hasActiveJobs(); }));
  // The agent started this process, not the test, so its entry can last a moment longer than the
  // process itself; hence the polling.
  EXPECT_TRUE(test::eventually([&] { return ::kill(background, 0) != 0; }));
  auto after = runner().status("busy");
  // The end of the killed agent must not overwrite the cancel: no failure text is added, and the
  // finish time is still the one cancel returned.
  EXPECT_EQ(after.status, Status::cancelled);
  EXPECT_TRUE(after.blockers.empty());
  EXPECT_EQ(after.finishedAt, job.finishedAt);
  EXPECT_TRUE(settingsFiles("busy").empty());
}
