/*
 * Keeps meeting jobs in memory, with one journal file each, and runs them on threads, one at a
 * time per repository. A request enters through start, is checked, journaled and queued;
 * startNextJob then gives it a thread, which starts the next waiting job when its run ends. The
 * job tables carry no lock: after load has filled the records from the constructor, they belong to
 * the serial queue `state_`, so helpers that do not call onState themselves expect to be called on
 * it. The thread tables are guarded by `runsLock_` instead.
 */
#include "services/tarnwick/MeetingJobRunner.h"

#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "base/TextTrim.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingJSONEncoder.h"
#include "common/MeetingLiveError.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/MeetingJobRunnerStream.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace orv {

namespace fs = std::filesystem;

// Shared by all runners of the process. A job counts from the moment it is queued until its run
// ends or cancel takes it out of the waiting list.
std::atomic<int> MeetingJobRunner::activeJobs_{0};

namespace {

// The two states a job can still leave. Any other status is final: updateActiveJob, failJob and
// cancel do not change such a job.
bool isActive(MeetingAgentJobStatus status) {
  return status == MeetingAgentJobStatus::queued || status == MeetingAgentJobStatus::running;
}

// The real path of `path` (every link resolved), or nothing.
std::optional<std::string> realPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result itself, hence the free below. It fails when
  // part of the path does not exist.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real)
    return std::nullopt;
  std::string out(real);
  std::free(real);
  return out;
}

// Resolved because validateRepository compares it with resolved repository paths: if ~/Code were a
// link, its unresolved name would match none of them. A missing folder keeps the plain name.
fs::path defaultCodeRoot() {
  std::string code = (fs::path(agentHomeDirectory()) / "Code").string();
  return realPath(code).value_or(code);
}

} // namespace

// The two keys are the on-disk format and must match those in encode, or load can no longer open
// the journals already saved.
MeetingJobRunner::Journal MeetingJobRunner::Journal::decode(const JsonReader& r) {
  return {r.required<MeetingAgentJob>("job"), r.required<MeetingAgentJobRequest>("request")};
}

void MeetingJobRunner::Journal::encode(JsonWriter& w) const {
  w.put("job", job);
  w.put("request", request);
}

MeetingJobRunner::MeetingJobRunner(std::optional<fs::path> root, std::optional<fs::path> codeRoot,
                                   std::optional<fs::path> executableOverride,
                                   double timeoutSeconds, const Clock& clock,
                                   std::optional<Limits> limits)
    : root_(root ? *root : (Paths::dataHome() / "Orvindle/Meetings/Jobs").lexically_normal()),
      codeRoot_(codeRoot ? *codeRoot : defaultCodeRoot()),
      executableOverride_(std::move(executableOverride)), timeout_(seconds(timeoutSeconds)),
      clock_(clock), limits_(limits.value_or(Limits{})) {
  load();
}

// A job that ends meanwhile may start the next one of its repository: joined too.
MeetingJobRunner::~MeetingJobRunner() {
  // Threads are joined without the lock, since each takes `runsLock_` as its last step. The loop
  // repeats until a swap finds the table empty.
  for (;;) {
    std::map<uint64_t, std::thread> runs;
    {
      std::lock_guard lock(runsLock_);
      runs.swap(runs_);
    }
    if (runs.empty())
      return;
    for (auto& [run, thread] : runs)
      thread.join();
  }
}

void MeetingJobRunner::joinEnded() {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(runsLock_);
    // The destructor may already have taken a listed thread out of `runs_`; extract then gives an
    // empty node, which is skipped.
    for (uint64_t run : std::exchange(ended_, {}))
      if (auto thread = runs_.extract(run))
        ended.push_back(std::move(thread.mapped()));
  }
  for (auto& thread : ended)
    thread.join();
}

MeetingJobRunner& MeetingJobRunner::shared() {
  static MeetingJobRunner* runner = new MeetingJobRunner(); // lives until the process ends
  return *runner;
}

// The ID becomes a folder name below the root. With neither '.' nor '/' allowed, it cannot name a
// parent or a nested folder.
bool MeetingJobRunner::isValidJobID(std::string_view text) {
  return !text.empty() && text.size() <= idLimit &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
         });
}

void MeetingJobRunner::ensureSafeDirectory(const fs::path& folder) {
  // symlink_status looks at the link itself, so a link to a real directory is refused too.
  auto status = fs::symlink_status(folder); // throws the file system's error
  if (fs::exists(status)) {
    if (fs::is_symlink(status) || !fs::is_directory(status))
      throw MeetingLiveError::helper(unsafeDirectoryText);
  } else {
    fs::create_directories(folder);
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

// One journal that cannot be read or does not fit its folder stops the whole load and sets
// `storageError_`. Records read before it stay available to status, but start then refuses new
// jobs.
void MeetingJobRunner::load() {
  auto stop = [this] { storageError_ = journalUnopenedText; };
  std::error_code error;
  try {
    ensureSafeDirectory(root_);
  } catch (...) {
    return stop();
  }
  fs::directory_iterator it(root_, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    fs::path folder = it->path();
    // Entries that are not job folders, or hold no journal, are passed over without an error.
    if (!isValidJobID(folder.filename().string()) || !fs::exists(folder / "job.json", error))
      continue;
    try {
      ensureSafeDirectory(folder);
      if (fs::is_symlink(fs::symlink_status(folder / "job.json")))
        return stop();
      auto text = readWholeFile(folder / "job.json");
      auto journal = text ? meetingJSONDecoder().decode<Journal>(*text) : Decoded<Journal>{};
      // The folder name, the job and its request must agree: a folder "a1" whose journal names job
      // "a2" stops the load.
      if (!journal || journal->job.id != folder.filename().string() ||
          journal->request.jobID != journal->job.id ||
          journal->job.repoPath != journal->request.repoPath)
        return stop();
      // No thread of this process works on a job found active here, so it would stay active
      // forever. It is closed as failed, on disk first and then in memory.
      if (isActive(journal->job.status)) {
        journal->job.status = MeetingAgentJobStatus::failed;
        journal->job.blockers = {restartedText};
        journal->job.finishedAt = clock_.wallNow();
        saveJournal(*journal);
      }
      records_[journal->job.id] = std::move(*journal);
    } catch (...) {
      return stop();
    }
  }
  if (error)
    stop();
}

std::optional<std::string> MeetingJobRunner::storageError() {
  return onState([this] { return storageError_; });
}

void MeetingJobRunner::saveJournal(const Journal& journal) {
  fs::path folder = root_ / journal.job.id;
  ensureSafeDirectory(folder);
  Encoded encoded = meetingJSONEncoder().encode(journal);
  if (!encoded)
    throw *encoded.error;
  std::error_code error;
  if (!writeFileAtomically(folder / "job.json", *encoded.text, &error))
    throw fs::filesystem_error("The job journal could not be written", folder / "job.json", error);
  fs::permissions(folder / "job.json", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
}

// The change is made on a copy and saved before it replaces the record, so a failed write leaves
// memory as it was. Throws Cancelled if the job is unknown or already final, which keeps a late
// update from reviving a cancelled job.
void MeetingJobRunner::updateActiveJob(const std::string& jobID, const Change& change) {
  auto it = records_.find(jobID);
  if (it == records_.end() || !isActive(it->second.job.status))
    throw Cancelled();
  Journal changed = it->second;
  change(changed);
  saveJournal(changed);
  it->second = std::move(changed);
}

// Only `running` counts as not stopped: a job still queued, or an unknown ID, gives true.
bool MeetingJobRunner::isJobStopped(const std::string& jobID) {
  auto it = records_.find(jobID);
  return it == records_.end() || it->second.job.status != MeetingAgentJobStatus::running;
}

// Leaves a job that is already final alone, so the error a cancelled run ends with does not
// replace its cancelled status.
void MeetingJobRunner::failJob(const std::string& jobID, std::exception_ptr error) {
  auto it = records_.find(jobID);
  if (it == records_.end() || !isActive(it->second.job.status))
    return;
  std::string text = genericFailureText;
  try {
    // Rethrown to learn its type: a MeetingLiveError carries text meant for the user, anything
    // else gets the generic one.
    std::rethrow_exception(error);
  } catch (const MeetingLiveError& e) {
    text = e.description();
  } catch (...) {
  }
  Journal changed = it->second;
  changed.job.status = MeetingAgentJobStatus::failed;
  changed.job.finishedAt = clock_.wallNow();
  changed.job.blockers = {text};
  // Unlike in updateActiveJob, the record changes even if the save fails; otherwise the job would
  // look active with nothing working on it.
  try {
    saveJournal(changed);
  } catch (...) {
    changed.job.blockers.push_back(journalNotUpdatedText);
  }
  it->second = std::move(changed);
}

// Builds a change for a journal without applying it. The lines are moved into the function, so it
// can outlive the caller's list.
MeetingJobRunner::Change MeetingJobRunner::appendProgress(std::vector<std::string> lines) {
  return [lines = std::move(lines)](Journal& journal) {
    auto& progress = journal.job.progress;
    progress.insert(progress.end(), lines.begin(), lines.end());
    progress = MeetingJobRunnerStream::lastLines(std::move(progress));
  };
}

MeetingAgentJob MeetingJobRunner::start(const MeetingAgentJobRequest& request) {
  return onState([&] {
    // Repeating a request is harmless: a known ID returns its job in whatever state it is, even
    // when the journal store failed to open.
    if (auto it = records_.find(request.jobID); it != records_.end())
      return it->second.job;
    if (storageError_)
      throw MeetingLiveError::helper(*storageError_);
    if (!isValidJobID(request.jobID))
      throw MeetingLiveError::helper(invalidIDText);
    // The same content already done in the same repository is not run again. The job returned then
    // carries the earlier ID, not the one in the request.
    for (const auto& [id, journal] : records_)
      if (journal.request.contentHash == request.contentHash &&
          journal.request.repoPath == request.repoPath &&
          journal.job.status == MeetingAgentJobStatus::succeeded)
        return journal.job;

    Journal journal{MeetingAgentJob{}, request};
    journal.job.id = request.jobID;
    journal.job.cardID = request.cardID;
    journal.job.repoPath = request.repoPath;
    try {
      if (TextTrim::whitespace(request.task).empty() || request.contentHash.empty() ||
          request.approvedQuestions.empty() || request.task.find('\0') != std::string::npos)
        throw MeetingLiveError::helper(needsTaskText);
      // A failed check is not thrown to the caller but recorded as a blocked job. Asking again
      // with that ID returns the blocked job, so another try needs a new ID.
      validateRepository(request.repoPath, std::nullopt, std::nullopt);
    } catch (...) {
      std::string reason = repositoryFailedText;
      try {
        throw;
      } catch (const MeetingLiveError& e) {
        reason = e.description();
      } catch (...) {
      }
      journal.job.status = MeetingAgentJobStatus::blocked;
      journal.job.blockers = {reason};
      journal.job.finishedAt = clock_.wallNow();
    }
    // Saved before it is entered in the records: if the write throws, the ID stays unknown and can
    // be used again.
    saveJournal(journal);
    records_[request.jobID] = journal;
    if (journal.job.status == MeetingAgentJobStatus::queued) {
      pending_[request.repoPath].push_back(request.jobID);
      ++activeJobs_;
      startNextJob(request.repoPath);
    }
    return journal.job;
  });
}

MeetingAgentJob MeetingJobRunner::status(const std::string& jobID) {
  return onState([&] {
    auto it = records_.find(jobID);
    if (it == records_.end())
      throw MeetingLiveError::helper(notFoundText);
    return it->second.job;
  });
}

MeetingAgentJob MeetingJobRunner::cancel(const std::string& jobID) {
  return onState([&] {
    auto it = records_.find(jobID);
    if (it == records_.end())
      throw MeetingLiveError::helper(notFoundText);
    auto& job = it->second.job;
    if (!isActive(job.status))
      return job;
    job.status = MeetingAgentJobStatus::cancelled;
    job.finishedAt = clock_.wallNow();
    if (auto waiting = pending_.find(job.repoPath); waiting != pending_.end()) {
      // Exactly one place takes the job off the count. Still waiting, it is erased here and 1 is
      // subtracted; already started, it is gone from the list, 0 is subtracted, and its thread
      // does it.
      auto removed = std::erase(waiting->second, jobID);
      activeJobs_ -= static_cast<int>(removed);
    }
    // The child leads its own group; the run stops it for good at its next poll.
    if (auto child = processes_.find(jobID); child != processes_.end())
      ::killpg(child->second, SIGTERM);
    try {
      saveJournal(it->second);
    } catch (...) {
      // The job stays cancelled in memory even though the caller gets an error.
      job.blockers.push_back(cancelUnsavedBlocker);
      throw MeetingLiveError::helper(cancelUnsavedText);
    }
    return job;
  });
}

void MeetingJobRunner::validateRepository(const std::string& path,
                                          const std::optional<std::string>& jobID,
                                          std::optional<TimePoint> deadline) {
  auto refuse = [] { throw MeetingLiveError::helper(pathRuleText); };
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
    refuse();
  // Refuses links, "..", a trailing slash and paths that do not exist, since none of these equals
  // its own real path.
  if (realPath(path) != path)
    refuse();
  std::string inside = codeRoot_.string();
  // The slash keeps siblings out: with root "/home/u/Code", "/home/u/Code2/x" does not start with
  // "/home/u/Code/". The size test also refuses the root itself.
  if (inside.empty() || inside.back() != '/')
    inside += '/';
  if (path.size() <= inside.size() || !path.starts_with(inside))
    refuse();
  // Git prints the top of the work tree, so a subfolder of a repository gives a different path and
  // is refused.
  if (runGit({"rev-parse", "--show-toplevel"}, path, jobID, deadline) != path)
    throw MeetingLiveError::helper(rootRuleText);
}

void MeetingJobRunner::startNextJob(const std::string& repoPath) {
  if (busyRepos_.contains(repoPath))
    return;
  auto waiting = pending_.find(repoPath);
  if (waiting == pending_.end() || waiting->second.empty())
    return;
  std::string jobID = waiting->second.front();
  waiting->second.pop_front();
  busyRepos_.insert(repoPath);
  // Called before taking `runsLock_`, which it locks itself and which is not recursive.
  joinEnded();
  std::lock_guard lock(runsLock_);
  const uint64_t run = nextRun_++;
  // The lock is held while the thread is made, so the thread cannot list itself as ended before
  // its entry is in `runs_`.
  runs_.emplace(run, std::thread([this, run, jobID, repoPath] {
                  runJob(jobID, repoPath);
                  --activeJobs_;
                  // Must come before the thread lists itself in `ended_`. joinEnded runs on
                  // `state_`, and joining a thread that still waits for `state_` would block both
                  // forever.
                  onState([&] {
                    busyRepos_.erase(repoPath);
                    startNextJob(repoPath);
                  });
                  std::lock_guard lock(runsLock_);
                  ended_.push_back(run);
                }));
}

// cancel signals the group recorded here, so an entry should not outlive its child.
void MeetingJobRunner::registerProcess(const std::string& jobID, pid_t pid) {
  onState([&] { processes_[jobID] = pid; });
}

void MeetingJobRunner::unregisterProcess(const std::string& jobID) {
  onState([&] { processes_.erase(jobID); });
}

} // namespace orv
