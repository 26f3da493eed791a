/*
 * Answers a calendar request from a per-window cache or, on a miss, by running the Claude
 * command-line tool and parsing what it printed. fetch checks the cache, finds the executable and
 * hands over to run, which probes for an optional flag, starts the child in a private folder with
 * its output going to files, and polls until it ends or the deadline passes. The cache and the
 * probe's answer are shared by the whole process, each behind its own mutex. The cache lock is not
 * held during a run, so two simultaneous misses for one window each start a child and the later
 * result replaces the earlier.
 */
#include "services/tarnwick/MeetingCalendarFetcher.h"

#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Utf8.h"
#include "base/WorkerPool.h"
#include "common/AgentCLIConfiguration.h"
#include "common/MeetingDateCoding.h"
#include "common/MeetingLiveError.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace orv {

namespace {

// Help text past this size is still read from the pipe but no longer kept.
constexpr size_t helpOutputLimit = 1 << 20;

void pauseBetweenPolls() {
  std::this_thread::sleep_for(seconds(MeetingCalendarFetcher::pollSeconds));
}

// With a step of 300, 1000 s gives 3.33, rounds to 3 and becomes "900"; 1050 s gives 3.5, rounds
// to 4 and becomes "1200".
std::string roundedMark(WallTime time) {
  double secondsSince1970 = std::chrono::duration<double>(time.time_since_epoch()).count();
  double step = MeetingCalendarFetcher::roundingSeconds;
  return std::to_string(static_cast<long long>(std::round(secondsSince1970 / step) * step));
}

// A new empty file (0600); whether it could be made shows when it is opened for writing.
void createEmptyFile(const fs::path& file) {
  // O_EXCL makes this fail when the name already exists, even as a symbolic link. The fchmod then
  // sets the exact mode, whatever the umask took away.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
}

// Removes the run folder on every way out of a run.
struct RunFolder {
  fs::path path;
  ~RunFolder() { MeetingCalendarFetcher::removeItem(path); }
};

// Reads what the pipe holds now (up to `limit` in all); false at its end or on an error.
bool drain(int fd, std::string& into, size_t limit) {
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    // EAGAIN means the pipe is empty for now but still open; a count of 0 is its end.
    if (n <= 0)
      return n < 0 && errno == EAGAIN;
    // With a limit of 10 and 8 bytes held, a read of 5 adds 2. Once full it adds 0 but the loop
    // goes on emptying the pipe; the inner min keeps the unsigned subtraction from wrapping.
    into.append(buffer, std::min(static_cast<size_t>(n), limit - std::min(limit, into.size())));
  }
}

std::vector<std::string> environmentWithPath(const std::string& path) {
  std::vector<std::string> out;
  // The inherited PATH is dropped so that the child's environment holds exactly one.
  for (auto& entry : ChildProcess::currentEnvironment())
    if (!entry.starts_with("PATH="))
      out.push_back(std::move(entry));
  out.push_back("PATH=" + path);
  return out;
}

} // namespace

std::mutex& MeetingCalendarFetcher::cacheLock() {
  // Never freed, like the map and the other mutex below, so a worker thread still running while
  // the process exits does not meet a destroyed object.
  static std::mutex& lock = *new std::mutex;
  return lock;
}

std::map<std::string, MeetingCalendarFetcher::CacheEntry>& MeetingCalendarFetcher::cache() {
  static auto& entries = *new std::map<std::string, CacheEntry>;
  return entries;
}

std::mutex& MeetingCalendarFetcher::probeLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}

// The reference may be used only while probeLock() is held.
std::optional<bool>& MeetingCalendarFetcher::noSessionPersistenceSupport() {
  static std::optional<bool> answer;
  return answer;
}

void MeetingCalendarFetcher::resetForTesting() {
  {
    std::lock_guard guard(cacheLock());
    cache().clear();
  }
  // Taken after the cache lock is released; the two are not held together here, so no lock order
  // arises.
  std::lock_guard guard(probeLock());
  noSessionPersistenceSupport().reset();
}

// Windows 1000 to 4600 and 1040 to 4640 share the key "900_4500". The tool is asked for the
// unrounded times, so a hit returns the events of whichever request filled the entry.
std::string MeetingCalendarFetcher::cacheKey(const MeetingCalendarFetchRequest& request) {
  return roundedMark(request.from) + "_" + roundedMark(request.to);
}

std::vector<std::string>
MeetingCalendarFetcher::runArguments(const MeetingCalendarFetchRequest& request,
                                     bool noSessionPersistence) {
  std::string instruction = std::string("Call ") + calendarTool +
                            " once for the primary calendar from " +
                            MeetingDateCoding::format(request.from) + " to " +
                            MeetingDateCoding::format(request.to) + ". Return nothing else.";
  // calendarTool stands in the instruction and the allowed list, and parseStreamOutput filters by
  // it. The output format matters to that parser too, which expects one JSON value a line.
  std::vector<std::string> arguments = {"-p",
                                        "--model",
                                        "haiku",
                                        "--output-format",
                                        "stream-json",
                                        "--verbose",
                                        "--allowedTools",
                                        calendarTool,
                                        "--disallowedTools",
                                        "Bash,Edit,Write,WebFetch,WebSearch,NotebookEdit",
                                        "--permission-mode",
                                        "dontAsk"};
  if (noSessionPersistence)
    arguments.push_back("--no-session-persistence");
  arguments.push_back(std::move(instruction));
  return arguments;
}

std::optional<std::string> MeetingCalendarFetcher::servicePath() {
  const char* path = std::getenv("PATH");
  return path ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<fs::path> MeetingCalendarFetcher::findClaudeExecutable() {
  const std::string home = agentHomeDirectory();
  AgentCLIConfiguration configuration{"", std::nullopt, "", "[\"{prompt}\"]"};
  if (auto found = resolveAgentExecutable(AgentCLIProvider::claude, configuration,
                                          agentSearchDirectories(home, servicePath()), home))
    return found;
  // Fixed places, tried in this order only when the configured search finds nothing.
  for (const std::string& candidate :
       {home + "/.local/bin/claude", std::string("/opt/homebrew/bin/claude"),
        std::string("/usr/local/bin/claude"), std::string("/usr/bin/claude")})
    if (isExecutableFile(candidate))
      return fs::path(candidate);
  return std::nullopt;
}

bool MeetingCalendarFetcher::supportsNoSessionPersistence(const fs::path& executable,
                                                          const Clock& clock) {
  // Held through the whole probe, so concurrent callers wait here and then read the answer instead
  // of starting a second child. The answer belongs to the process, not to one executable.
  std::lock_guard guard(probeLock());
  auto& answer = noSessionPersistenceSupport();
  if (answer)
    return *answer;
  // Stored before the start, so a tool that cannot be started is remembered as lacking the option
  // and not probed again.
  answer = false;
  std::shared_ptr<ChildProcess> child;
  try {
    child = ChildProcess::start({executable,
                                 {"--help"},
                                 std::nullopt,
                                 std::nullopt,
                                 ChildProcess::Stream::inherited(),
                                 ChildProcess::Stream::piped(),
                                 ChildProcess::Stream::nullDevice()});
  } catch (const std::exception&) {
    return false;
  }
  // The help is read while it comes, so a long one cannot stall the tool on a full pipe.
  int output = child->output().get();
  ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
  std::string help;
  TimePoint limit = clock.now() + seconds(probeSeconds);
  while (child->running() && clock.now() < limit) {
    drain(output, help, helpOutputLimit);
    pauseBetweenPolls();
  }
  // At the limit the child is stopped, but the help it printed until then is still searched. The
  // wait relies on the kill that stopProcess posts for a child that ignores SIGTERM.
  if (child->running()) {
    stopProcess(child);
    child->wait();
  }
  // Picks up what the child wrote between the last drain in the loop and its end.
  drain(output, help, helpOutputLimit);
  answer = Utf8::isValid(help) && help.find("--no-session-persistence") != std::string::npos;
  return *answer;
}

void MeetingCalendarFetcher::stopProcess(const std::shared_ptr<ChildProcess>& child) {
  if (child->running())
    child->signal(SIGTERM);
  // Returns without waiting. The task's shared_ptr keeps the child object alive until the timer
  // fires, even if the caller has let go of it.
  WorkerPool::shared().postAfter(seconds(killDelaySeconds), [child] {
    if (child->running())
      child->signal(SIGKILL);
  });
}

void MeetingCalendarFetcher::removeItem(const fs::path& location) {
  // The error_code form reports file-system errors without throwing; RunFolder's destructor calls
  // this, and an exception leaving it would end the process.
  std::error_code ignored;
  fs::remove_all(location, ignored);
}

UniqueFd MeetingCalendarFetcher::openForWriting(const fs::path& file) {
  // Without O_CREAT, a file that createEmptyFile could not make surfaces here as an error.
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd)
    throw std::system_error(errno, std::generic_category(),
                            "Could not open \"" + file.filename().string() + "\" for writing");
  return fd;
}

std::vector<MeetingCalendarContext>
MeetingCalendarFetcher::fetch(const MeetingCalendarFetchRequest& request, const Clock& clock) {
  const std::string key = cacheKey(request);
  {
    std::lock_guard guard(cacheLock());
    auto found = cache().find(key);
    // An entry 599 s old still answers; at 600 s a new run starts.
    if (found != cache().end() && clock.wallNow() - found->second.timestamp < seconds(cacheSeconds))
      return found->second.events;
  }
  auto executable = findClaudeExecutable();
  if (!executable)
    throw MeetingLiveError::helper(notFoundText);
  return run(*executable, request, key, clock);
}

std::vector<MeetingCalendarContext>
MeetingCalendarFetcher::run(const fs::path& executable, const MeetingCalendarFetchRequest& request,
                            const std::string& key, const Clock& clock) {
  auto arguments = runArguments(request, supportsNoSessionPersistence(executable, clock));

  // The run folder is private and in the user's runtime folder, never the shared /tmp: it is
  // the tool's working folder too, and the tool reads project settings from there.
  const fs::path folder = Paths::runtimeDir() / ("orv-cal-" + Crypto::randomUUID());
  // mkdir fails on an existing name, so the folder is known to be new. A failure throws before the
  // cleanup object exists, and nothing is removed.
  if (::mkdir(folder.c_str(), 0700) != 0)
    throw std::system_error(errno, std::generic_category(), "Could not create the run folder");
  // Declared before the descriptors and the child, so it is destroyed after them, also when a
  // later step throws.
  RunFolder cleanup{folder};
  ::chmod(folder.c_str(), 0700);
  createEmptyFile(folder / "stdout.txt");
  createEmptyFile(folder / "stderr.txt");
  UniqueFd output = openForWriting(folder / "stdout.txt");
  UniqueFd error = openForWriting(folder / "stderr.txt");

  // The limit runs from the start: read before the child exists, so that whoever sees the
  // child running knows the limit is already set.
  const TimePoint deadline = clock.now() + seconds(runSeconds);
  const std::string home = agentHomeDirectory();
  auto child = ChildProcess::start(
      {executable, arguments,
       environmentWithPath(agentPathValue(executable, agentSearchDirectories(home, servicePath()))),
       folder, ChildProcess::Stream::inherited(), ChildProcess::Stream::toFile(output.get()),
       ChildProcess::Stream::toFile(error.get())});
  // The child holds its own duplicates, so ours can be closed once it has started.
  output.reset();
  error.reset();

  while (child->running()) {
    // Tested only after running() has said true, so a child found ended is not reported as timed
    // out, even when the last pause crossed the deadline.
    if (clock.now() >= deadline) {
      stopProcess(child);
      // The child is reaped before the throw removes the folder it was writing into.
      child->wait();
      throw MeetingLiveError::helper(timedOutText);
    }
    pauseBetweenPolls();
  }
  // The exit status is not looked at: whatever the tool printed is read all the same.
  // A calendar's events are far below the cap; more is not held.
  std::string text = readWholeFile(folder / "stdout.txt", 16u << 20).value_or("");
  // Leaves before the cache is written, so the next request runs the tool again. A readable run
  // without events is cached as an empty list.
  if (!Utf8::isValid(text))
    return {};

  auto events = parseStreamOutput(text);
  size_t attendees = 0;
  for (const auto& event : events)
    attendees += event.attendees.size();
  Log::line("MeetingCalendarFetcher", "Retrieved " + std::to_string(events.size()) +
                                          " calendar events (" + std::to_string(attendees) +
                                          " total attendees)");
  std::lock_guard guard(cacheLock());
  // The ten minutes count from the end of the run, not from the request.
  const WallTime now = clock.wallNow();
  // Expired windows are dropped at each store; otherwise the map would keep an entry for every
  // window ever asked for.
  std::erase_if(cache(), [&](const auto& item) {
    return item.second.timestamp < now - seconds(cacheSeconds);
  });
  cache()[key] = CacheEntry{events, now};
  return events;
}

} // namespace orv
