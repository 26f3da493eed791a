#pragma once

#include "base/Clock.h"
#include "base/SerialQueue.h"
#include "base/StrictJson.h"
#include "common/MeetingAgentJob.h"
#include "common/MeetingAgentJobRequest.h"

#include <sys/types.h>

#include <atomic>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class MeetingJobRunnerProcess;
class MeetingJobRunnerStream;

// Runs approved meeting tasks as coding jobs: Claude Code in a git worktree beside the
// repository, on a branch of its own, one job per repository at a time. Every job is kept on
// disk as a journal record ("<root>/<id>/job.json"), so its status survives the launcher.
// Jobs and journal folders, worktrees and branches are never deleted.
class MeetingJobRunner {
public:
  // A job and the request it came from, as stored in "job.json".
  struct Journal {
    MeetingAgentJob job;
    MeetingAgentJobRequest request;

    static constexpr std::string_view jsonTypeName = "Journal";
    static Journal decode(const JsonReader& object);
    void encode(JsonWriter& object) const;
    bool operator==(const Journal&) const = default;
  };

  // Thrown when the job a run works on is no longer active (cancelled); the run then records
  // nothing.
  struct Cancelled : std::exception {
    const char* what() const noexcept override { return "The meeting job was cancelled."; }
  };

  // The time limits of the child processes; tests pass shorter ones.
  struct Limits {
    Duration git = seconds(60);
    Duration help = seconds(15);
    Duration grace = seconds(5);
  };

  // Never fails: a journal that cannot be opened leaves `storageError` set. Folders left out
  // take the defaults ($XDG_DATA_HOME/Orvindle/Meetings/Jobs and the real path of ~/Code).
  MeetingJobRunner(std::optional<std::filesystem::path> root = std::nullopt,
                   std::optional<std::filesystem::path> codeRoot = std::nullopt,
                   std::optional<std::filesystem::path> executableOverride = std::nullopt,
                   double timeoutSeconds = 2700, const Clock& clock = Clock::system(),
                   std::optional<Limits> limits = std::nullopt);
  // Waits for the runs it started.
  ~MeetingJobRunner();
  MeetingJobRunner(const MeetingJobRunner&) = delete;
  MeetingJobRunner& operator=(const MeetingJobRunner&) = delete;

  // The process-wide runner, made on first use with the defaults.
  static MeetingJobRunner& shared();
  // Whether any runner of this process has a job running or waiting.
  static bool hasActiveJobs() { return activeJobs_.load() > 0; }

  // The three job operations; each runs on `state`. They throw MeetingLiveError::helper with
  // a user-facing text, or the file system's error.
  MeetingAgentJob start(const MeetingAgentJobRequest& request);
  MeetingAgentJob status(const std::string& jobID);
  MeetingAgentJob cancel(const std::string& jobID);

  static bool isValidJobID(std::string_view text);
  // The folder exists as a real folder (not a link), owner-only.
  static void ensureSafeDirectory(const std::filesystem::path& folder);
  static std::string jobPrompt(const MeetingAgentJobRequest& request, const std::string& branch,
                               const std::string& worktreePath);
  // The environment of a job child: the agent child's, without secrets and git or loader
  // overrides, with HOME set and git's prompts off.
  static std::map<std::string, std::string>
  jobChildEnvironment(const std::filesystem::path& executable,
                      std::map<std::string, std::string> environment);
  static std::map<std::string, std::string>
  jobChildEnvironment(const std::filesystem::path& executable);
  // Claude Code's arguments for a prompt, by what its help text offers.
  static std::vector<std::string> claudeArguments(const std::string& helpText,
                                                  const std::string& prompt,
                                                  const std::filesystem::path& settingsFile);
  static std::string settingsJSON();

  // Git's trimmed output, run as "/usr/bin/git -c core.hooksPath=/dev/null -C <directory> ...".
  // With a job id it can be cancelled; without one it may run on `state`.
  std::string runGit(const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory,
                     const std::optional<std::string>& jobID = std::nullopt,
                     std::optional<TimePoint> deadline = std::nullopt);
  std::string claudeHelpText(const std::filesystem::path& executable);
  void validateRepository(const std::string& path, const std::optional<std::string>& jobID,
                          std::optional<TimePoint> deadline);

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& codeRoot() const { return codeRoot_; }
  // The journal's opening error, read on `state`.
  std::optional<std::string> storageError();

  static constexpr const char* restartedText = "The helper restarted during this job.";
  static constexpr const char* journalUnopenedText =
      "The meeting job journal could not be opened. Check its files and permissions.";
  static constexpr const char* unsafeDirectoryText = "The job directory is unsafe.";
  static constexpr const char* genericFailureText =
      "The job could not finish. Check the local files and permissions.";
  static constexpr const char* journalNotUpdatedText = "The job journal could not be updated.";
  static constexpr const char* invalidIDText = "The meeting job ID is invalid.";
  static constexpr const char* needsTaskText = "This job needs a task and approved requirements.";
  static constexpr const char* repositoryFailedText = "The repository could not be validated.";
  static constexpr const char* pathRuleText =
      "Choose an absolute, standardised repository path inside ~/Code.";
  static constexpr const char* rootRuleText = "Choose the root of a Git repository inside ~/Code.";
  static constexpr const char* notFoundText = "This meeting job was not found.";
  static constexpr const char* cancelUnsavedBlocker =
      "Cancellation could not be saved to the job journal.";
  static constexpr const char* cancelUnsavedText =
      "The job was cancelled, but its journal could not be updated.";
  static constexpr const char* outputUnreadText = "The job output could not be read.";
  static constexpr const char* timedOutText = "The meeting job timed out.";
  static constexpr const char* gitTooMuchText = "Git returned too much output.";
  static constexpr const char* gitFailedText =
      "Git could not validate or prepare the meeting worktree. Check the repository and base "
      "commit.";
  static constexpr const char* helpTooLargeText = "Claude Code help was too large.";
  static constexpr const char* helpFailedText = "Claude Code help could not be checked.";
  static constexpr const char* claudeMissingText =
      "Claude Code was not found. Install it and sign in, then try a new job.";
  static constexpr const char* worktreeUnsafeText = "The meeting worktree directory is unsafe.";
  static constexpr const char* baseUnresolvedText = "The base commit could not be resolved.";
  static constexpr const char* agentFailedText =
      "Claude Code stopped without a successful result. Check its sign-in and the job result "
      "before retrying.";
  static constexpr const char* allowedTools =
      "Read,Edit,Write,Glob,Grep,Bash(npm run build:*),Bash(npm test:*),Bash(swift build:*),"
      "Bash(xcodebuild:*),Bash(git status:*),Bash(git diff:*),Bash(git add:*),Bash(git "
      "commit:*),Bash(ls:*)";
  static constexpr const char* gitProgram = "/usr/bin/git";
  static constexpr size_t idLimit = 100;
  static constexpr size_t gitOutputLimit = 1'000'000;
  static constexpr size_t helpOutputLimit = 1'000'000;
  static constexpr size_t readSize = 16384;
  static constexpr int readsPerPass = 64;
  static constexpr size_t summaryLimit = 2000;

private:
  using Change = std::function<void(Journal&)>;

  // Runs `work` on `state` and hands back its result or its exception. From `state` itself it
  // runs at once.
  template <class F> auto onState(F&& work) -> decltype(work()) {
    if (state_.isCurrent())
      return work();
    std::packaged_task<decltype(work())()> task(std::forward<F>(work));
    auto result = task.get_future();
    state_.post([&task] { task(); });
    return result.get();
  }

  void load();
  void saveJournal(const Journal& journal);
  void updateActiveJob(const std::string& jobID, const Change& change);
  bool isJobStopped(const std::string& jobID);
  void failJob(const std::string& jobID, std::exception_ptr error);
  static Change appendProgress(std::vector<std::string> lines);
  void startNextJob(const std::string& repoPath);
  void runJob(const std::string& jobID, const std::string& repoPath);
  void runClaude(const std::string& jobID, const std::filesystem::path& executable,
                 const std::string& helpText, const std::string& prompt,
                 const std::filesystem::path& worktree, const std::filesystem::path& settings,
                 TimePoint deadline, int& exitStatus, MeetingJobRunnerStream& stream);
  void registerProcess(const std::string& jobID, pid_t pid);
  void unregisterProcess(const std::string& jobID);
  // Reads what `child` has ready, at most one pass; hands each chunk to `consume`.
  static void readOutputPass(MeetingJobRunnerProcess& child,
                             const std::function<void(std::string_view)>& consume);
  // Reads `child` until it ends, into the returned text; `limit` bytes at most.
  std::string collectOutput(MeetingJobRunnerProcess& child, size_t limit, const char* tooMuchText,
                            TimePoint end, const std::optional<std::string>& jobID);

  SerialQueue state_{"org.orvindle.tarnwick.meeting-jobs"};
  std::mutex helpLock_;
  std::optional<std::string> helpText_;
  std::map<std::string, Journal> records_;
  std::map<std::string, std::deque<std::string>> pending_;
  std::set<std::string> busyRepos_;
  std::map<std::string, pid_t> processes_;
  std::optional<std::string> storageError_;
  std::filesystem::path root_;
  std::filesystem::path codeRoot_;
  std::optional<std::filesystem::path> executableOverride_;
  Duration timeout_;
  const Clock& clock_;
  Limits limits_;

  // The jobs' threads, one per repository at work: each is joined by the next start once it has
  // ended, and what runs still by the destructor.
  void joinEnded();
  std::mutex runsLock_;
  std::map<uint64_t, std::thread> runs_;
  std::vector<uint64_t> ended_;
  uint64_t nextRun_ = 1;
  static std::atomic<int> activeJobs_;
};

} // namespace orv
