/*
 * Finds git repositories under folders inside the home folder within a time budget and caches the
 * answer per set of roots. catalogue() checks the roots and the cache, then scan() starts walk()
 * on a detached thread, which searches depth first and posts inspect() for folders that hold
 * ".git"; inspect() asks git where the repository's top is and inserts it. These share one Scan,
 * whose lock guards the results and whose group counts the running work. Closing the Scan fixes
 * the answer, so threads that finish late change nothing.
 */
#include "services/tarnwick/MeetingRepoCatalogue.h"

#include "base/BoundedRead.h"
#include "base/Utf8.h"
#include "base/WorkerPool.h"
#include "common/MeetingLiveError.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/ChildProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;

namespace orv {

namespace {

// The inspections' threads: as many as there are slots, so a started inspection always runs.
WorkerPool& inspectionPool() {
  // Never destroyed, so a detached walk that outlives its scan can still use it while the process
  // exits. The number must stay equal to that in inspectionSlots().
  static WorkerPool& pool = *new WorkerPool(8);
  return pool;
}

// "~" and "~/..." give the home folder, "~name" and "~name/..." that user's home folder.
std::string expandTilde(const std::string& root, const std::string& home) {
  if (!root.starts_with("~"))
    return root;
  // For "~user/src" the slash is at 5, so the user is the 4 characters after the tilde and the
  // rest is "/src".
  size_t slash = root.find('/');
  std::string user = root.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  std::string rest = slash == std::string::npos ? std::string() : root.substr(slash);
  if (user.empty())
    return home + rest;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() gives -1 when the system sets no limit; the fallback size is used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user leaves the text as it was. It still starts with "~", so validatedRoots()
  // refuses it as relative.
  if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return root;
  return found->pw_dir + rest;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

struct Entry {
  std::string name;
  bool isDirectory = false;
};

// The folder's entries without hidden ones, each with its own (unfollowed) folder flag.
std::optional<std::vector<Entry>> listFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir)
    return std::nullopt;
  std::vector<Entry> entries;
  while (dirent* d = ::readdir(dir)) {
    std::string name = d->d_name;
    if (name.starts_with("."))
      continue;
    // A symbolic link has a type of its own, so a link to a folder does not count as one and the
    // walk does not follow it.
    bool isDirectory = d->d_type == DT_DIR;
    // Some file systems do not report the type while listing, so it is looked up, again without
    // following links.
    if (d->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      isDirectory = S_ISDIR(st.st_mode);
    }
    entries.push_back({std::move(name), isDirectory});
  }
  ::closedir(dir);
  return entries;
}

std::string joined(const std::string& folder, const std::string& name) {
  // The root folder already ends in a slash and would otherwise give "//name".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string lastComponent(const std::string& path) {
  return fs::path(path).filename().string();
}

// A path git printed, relative to `folder` unless absolute, made canonical.
std::string gitPath(const std::string& text, const std::string& folder) {
  // In a main checkout git prints ".git", which for "/home/u/Code/app" gives
  // "/home/u/Code/app/.git".
  return MeetingRepoCatalogue::canonicalPath(text.starts_with("/") ? text : joined(folder, text));
}

std::vector<std::string> environmentWithoutGit() {
  // An inherited GIT_DIR would make git answer for that repository instead of the folder passed
  // with -C.
  std::vector<std::string> out;
  for (auto& entry : ChildProcess::currentEnvironment())
    if (!entry.starts_with("GIT_"))
      out.push_back(std::move(entry));
  return out;
}

// The output of `git rev-parse --git-common-dir` in `folder`, or nothing.
std::optional<std::string> gitCommonDir(const std::string& folder, const Clock& clock,
                                        TimePoint deadline) {
  TimePoint limit = std::min(clock.now() + seconds(MeetingRepoCatalogue::gitSeconds), deadline);
  std::shared_ptr<ChildProcess> git;
  try {
    git = ChildProcess::start({MeetingRepoCatalogue::gitProgram,
                               {"-C", folder, "rev-parse", "--git-common-dir"},
                               environmentWithoutGit(),
                               std::nullopt,
                               ChildProcess::Stream::nullDevice(),
                               ChildProcess::Stream::piped(),
                               ChildProcess::Stream::nullDevice()});
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Polls quickly at first, as git mostly ends soon: 200, 400, 800, 1600 and 3200 microseconds,
  // then 5 milliseconds each time.
  auto pause = std::chrono::microseconds(200);
  while (git->running()) {
    if (clock.now() >= limit) {
      git->signal(SIGKILL);
      // Collects the killed child so that it does not stay behind as a zombie.
      git->wait();
      return std::nullopt;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
  }
  // The exit status is not looked at: when rev-parse fails, its message goes to the null device
  // and the output is empty, which repositoryTop() takes as no repository.
  return BoundedRead::readAtMost(git->output().get(), MeetingRepoCatalogue::gitOutputLimit);
}

} // namespace

std::mutex& MeetingRepoCatalogue::cacheLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}

std::map<std::vector<std::string>, MeetingRepoCatalogue::CacheEntry>&
MeetingRepoCatalogue::cache() {
  static auto& entries = *new std::map<std::vector<std::string>, CacheEntry>;
  return entries;
}

CountingSemaphore& MeetingRepoCatalogue::inspectionSlots() {
  static CountingSemaphore& slots = *new CountingSemaphore(8);
  return slots;
}

const std::set<std::string>& MeetingRepoCatalogue::skippedDirectoryNames() {
  static const std::set<std::string> names = {
      "node_modules", ".build",        "DerivedData",       "Pods", ".git", "dist",
      ".next",        ".ag-worktrees", ".meeting-worktrees"};
  return names;
}

// Resolves links where the path exists. Otherwise it tidies the text alone, so a missing
// "/home/u/a/../b/" gives "/home/u/b"; a lone "/" is kept.
std::string MeetingRepoCatalogue::canonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved))
    return resolved;
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.ends_with("/"))
    normal.pop_back();
  return normal;
}

std::string MeetingRepoCatalogue::homeFolder() {
  return canonicalPath(agentHomeDirectory());
}

bool MeetingRepoCatalogue::isInsideHome(const std::string& canonicalPath, const std::string& home) {
  // The added slash keeps "/home/u2" from counting as inside "/home/u".
  return canonicalPath == home || canonicalPath.starts_with(home + "/");
}

// True while a new find could still be taken. The answer can be out of date at once, so insert()
// repeats the checks under its own lock.
bool MeetingRepoCatalogue::Scan::isLive() {
  std::lock_guard guard(lock);
  return !closed && repos.size() < candidateLimit && !pastDeadline();
}

bool MeetingRepoCatalogue::Scan::isClosedOrFull() {
  std::lock_guard guard(lock);
  return closed || repos.size() >= candidateLimit;
}

void MeetingRepoCatalogue::Scan::insert(MeetingRepoCandidate candidate) {
  std::lock_guard guard(lock);
  if (closed || repos.size() >= candidateLimit || pastDeadline())
    return;
  // A repository reached again (through one of its worktrees) replaces its earlier entry.
  std::string path = candidate.path;
  // The key is a separate copy because the candidate, with its own path, is moved in the same
  // call.
  repos.insert_or_assign(std::move(path), std::move(candidate));
}

// Returns the roots canonical, sorted and without duplicates, so requests that name the same
// folders in another order or spelling share one cache entry.
std::vector<std::string> MeetingRepoCatalogue::validatedRoots(const std::vector<std::string>& roots,
                                                              const std::string& home) {
  std::set<std::string> valid;
  for (const auto& root : roots) {
    std::string expanded = expandTilde(root, home);
    if (!expanded.starts_with("/"))
      throw MeetingLiveError::helper(relativeRootText);
    // Resolved before the check, so a link or ".." that leads out of the home folder is refused.
    std::string canonical = canonicalPath(expanded);
    if (!isInsideHome(canonical, home))
      throw MeetingLiveError::helper(outsideRootText);
    valid.insert(canonical);
  }
  return {valid.begin(), valid.end()};
}

std::vector<MeetingRepoCandidate>
MeetingRepoCatalogue::catalogue(const MeetingRepoCatalogueRequest& request, const Clock& clock,
                                const std::optional<std::string>& homeOverride) {
  // Taken first, so the time for checking the roots counts against the scan's budget.
  TimePoint deadline = clock.now() + seconds(scanSeconds);
  const std::string home = homeOverride ? canonicalPath(*homeOverride) : homeFolder();
  std::vector<std::string> roots = request.roots;
  if (roots.empty())
    roots = {joined(home, "Code")};
  const std::vector<std::string> key = validatedRoots(roots, home);
  {
    // The lock is released before the scan, so a slow scan does not block other requests. Two
    // requests for the same roots may then both scan, and the later one's answer is kept.
    std::lock_guard guard(cacheLock());
    auto found = cache().find(key);
    if (found != cache().end() && found->second.expires > clock.now())
      return found->second.repos;
  }
  auto repos = scan(key, home, clock, deadline);
  store(key, repos, clock);
  return repos;
}

std::vector<MeetingRepoCandidate> MeetingRepoCatalogue::scan(const std::vector<std::string>& roots,
                                                             const std::string& home,
                                                             const Clock& clock,
                                                             TimePoint deadline) {
  // Shared with the walk and the inspections, which may still run after this method has returned.
  auto scan = std::make_shared<Scan>(clock, deadline);
  // Entered before the thread starts; otherwise the wait below could find an empty group and
  // return with nothing.
  scan->group.enter();
  // The walk mostly waits for slots and the disk; it has a thread of its own.
  std::thread([scan, roots, home] { walk(scan, roots, home); }).detach();
  scan->group.waitUntil(clock, deadline);

  std::vector<MeetingRepoCandidate> out;
  std::lock_guard guard(scan->lock);
  // Set under the same lock as the copying below, so the answer holds what was found by now,
  // perhaps not everything, and later insertions are refused.
  scan->closed = true;
  for (auto& [path, candidate] : scan->repos)
    out.push_back(candidate); // the map keeps paths in ascending byte (code-point) order
  return out;
}

void MeetingRepoCatalogue::store(const std::vector<std::string>& key,
                                 const std::vector<MeetingRepoCandidate>& repos,
                                 const Clock& clock) {
  std::lock_guard guard(cacheLock());
  TimePoint now = clock.now();
  // Expired entries go first. If more than the limit remain, the whole cache is emptied before the
  // new entry is added.
  std::erase_if(cache(), [&](const auto& item) { return item.second.expires <= now; });
  if (cache().size() > cacheEntryLimit)
    cache().clear();
  cache()[key] = CacheEntry{now + seconds(cacheSeconds), repos};
}

void MeetingRepoCatalogue::walk(const std::shared_ptr<Scan>& scan,
                                const std::vector<std::string>& roots, const std::string& home) {
  std::vector<std::pair<std::string, int>> stack;
  // Pushed in reverse, because the stack gives back the last one first and the first root should
  // be walked first.
  for (auto root = roots.rbegin(); root != roots.rend(); ++root)
    stack.emplace_back(*root, 0);
  std::set<std::string> visited;
  while (!stack.empty()) {
    auto [path, depth] = std::move(stack.back());
    stack.pop_back();
    if (scan->isClosedOrFull())
      break;
    if (scan->pastDeadline())
      continue;
    // Overlapping roots can reach a folder twice. The canonical path in `visited` lets it be
    // handled once.
    std::string folder = canonicalPath(path);
    if (!isInsideHome(folder, home) || !visited.insert(folder).second || !isFolder(folder))
      continue;

    // In a linked worktree or a submodule ".git" is a file, so its existence is tested and not its
    // type.
    if (exists(joined(folder, ".git"))) {
      if (!inspectionSlots().acquireUntil(scan->clock, scan->deadline))
        break;
      // Waiting for the slot may have taken long, so the scan is checked again. The slot must be
      // given back here, as no inspection will do it.
      if (!scan->isLive()) {
        inspectionSlots().release();
        break;
      }
      // Entered before posting, so the group cannot become empty between the end of the walk and
      // the start of the inspection.
      scan->group.enter();
      inspectionPool().post([scan, folder, home] { inspect(scan, folder, home); });
    }

    // Folders one level below the listed depth are still checked for ".git" above, but their own
    // contents are not read. A repository's folder is listed too, so nested repositories are
    // found.
    if (depth > listedDepthLimit || !scan->isLive())
      continue;
    auto entries = listFolder(folder);
    if (!entries)
      continue;
    // Descending, so that the stack gives the names back in ascending order: "b" is pushed before
    // "a", and "a" is walked first.
    std::sort(entries->begin(), entries->end(),
              [](const Entry& a, const Entry& b) { return a.name > b.name; });
    for (const auto& entry : *entries) {
      if (scan->isClosedOrFull() || scan->pastDeadline())
        break;
      if (skippedDirectoryNames().contains(entry.name) || !entry.isDirectory)
        continue;
      stack.emplace_back(joined(folder, entry.name), depth + 1);
    }
  }
  scan->group.leave();
}

void MeetingRepoCatalogue::inspect(const std::shared_ptr<Scan>& scan, const std::string& folder,
                                   const std::string& home) {
  if (scan->isLive()) {
    auto top = repositoryTop(folder, home, scan->clock, scan->deadline);
    if (top && scan->isLive())
      scan->insert({*top, lastComponent(*top), aliases(*top, home), 0});
  }
  // Reached also when the scan is over or git gave nothing; without it the walk would run out of
  // slots and the group would not empty before the deadline.
  inspectionSlots().release();
  scan->group.leave();
}

// Gives the main folder of the repository that `folder` belongs to. A linked worktree shares its
// main repository's ".git", so with "/home/u/Code/app/.git" as the common folder the answer is
// "/home/u/Code/app" for both.
std::optional<std::string> MeetingRepoCatalogue::repositoryTop(const std::string& folder,
                                                               const std::string& home,
                                                               const Clock& clock,
                                                               TimePoint deadline) {
  if (clock.now() >= deadline)
    return std::nullopt;
  auto output = gitCommonDir(folder, clock, deadline);
  if (!output || output->empty() || !Utf8::isValid(*output))
    return std::nullopt;
  // Drops git's closing line feed alone, since spaces at the end may belong to the path.
  if (output->ends_with("\n"))
    output->pop_back();
  if (output->empty())
    return std::nullopt;
  const std::string common = gitPath(*output, folder);
  if (!isInsideHome(common, home))
    return std::nullopt;

  std::optional<std::string> top;
  if (lastComponent(common) == ".git") {
    top = fs::path(common).parent_path().string();
  } else if (auto gitFile = readSmallTextFile(joined(folder, ".git"), home);
             gitFile && gitFile->starts_with("gitdir: ")) {
    // The prefix "gitdir: " is 8 characters long. The folder counts as the top only if its ".git"
    // file points at the common folder itself, as in a submodule; a worktree of a bare repository
    // points deeper and gives nothing.
    std::string target = gitFile->substr(8);
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    while (!target.empty() && isBreak(target.back()))
      target.pop_back();
    target.erase(0, std::find_if_not(target.begin(), target.end(), isBreak) - target.begin());
    if (gitPath(target, folder) == common)
      top = folder;
  }
  if (!top || !isInsideHome(*top, home) || !isFolder(*top))
    return std::nullopt;
  return top;
}

} // namespace orv
