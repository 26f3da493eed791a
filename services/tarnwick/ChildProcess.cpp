/*
 * Starts a program with posix_spawn and follows it until it has been reaped. start() turns the
 * options into file actions, signal attributes and argument arrays, and returns an object holding
 * the process id and, for piped output, the read end. After that running(), wait() and signal()
 * share reaped_ under mutex_, which tells whether the id still belongs to this child. The status
 * is stored at the reap, so exitCode() has a result only after running() has returned false or
 * wait() has returned.
 */
#include "services/tarnwick/ChildProcess.h"

#include "services/tarnwick/SpawnSetup.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace orv {

namespace {

std::system_error startError(int code) {
  return std::system_error(code, std::generic_category(), "The process could not be started");
}

// `pipeEnd` is used only for a piped stream. start() passes the same write end for output and
// error, so when both are pipes their text arrives interleaved on one read end.
void routeStream(SpawnSetup& setup, const ChildProcess::Stream& stream, int target, int pipeEnd) {
  switch (stream.kind) {
  case ChildProcess::Stream::Kind::inherit:
    break;
  case ChildProcess::Stream::Kind::null:
    posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null",
                                     target == 0 ? O_RDONLY : O_WRONLY, 0);
    break;
  case ChildProcess::Stream::Kind::pipe:
    posix_spawn_file_actions_adddup2(&setup.actions, pipeEnd, target);
    break;
  case ChildProcess::Stream::Kind::file:
    posix_spawn_file_actions_adddup2(&setup.actions, stream.fd, target);
    break;
  }
}

} // namespace

std::vector<std::string> ChildProcess::currentEnvironment() {
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry)
    out.emplace_back(*entry);
  return out;
}

// Splits at the first '=', so "A=b=c" gives A the value "b=c". An entry without '=' is dropped,
// and of duplicate names the first is kept.
std::map<std::string, std::string> ChildProcess::currentEnvironmentMap() {
  std::map<std::string, std::string> out;
  for (const auto& entry : currentEnvironment()) {
    auto equals = entry.find('=');
    if (equals != std::string::npos)
      out.emplace(entry.substr(0, equals), entry.substr(equals + 1));
  }
  return out;
}

std::vector<std::string>
ChildProcess::environmentEntries(const std::map<std::string, std::string>& map) {
  std::vector<std::string> out;
  for (const auto& [name, value] : map)
    out.push_back(name + "=" + value);
  return out;
}

std::shared_ptr<ChildProcess> ChildProcess::start(const Options& options) {
  UniqueFd readEnd, writeEnd;
  if (options.output.kind == Stream::Kind::pipe) {
    int fds[2];
    // Close-on-exec keeps both original ends out of the child; the dup2 copies on 1 and 2 do not
    // carry the flag and stay open there.
    if (::pipe2(fds, O_CLOEXEC) != 0)
      throw startError(errno);
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
  }
  SpawnSetup setup;
  routeStream(setup, options.input, 0, -1);
  routeStream(setup, options.output, 1, writeEnd.get());
  routeStream(setup, options.error, 2, writeEnd.get());
  if (options.workingDirectory)
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory->c_str());
  // The child starts with default signal handling and nothing blocked, whatever we set here.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string program = options.program.string();
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp = options.environment ? *options.environment : currentEnvironment();
  auto argvPointers = SpawnSetup::pointers(argv);
  auto envPointers = SpawnSetup::pointers(envp);
  pid_t pid = 0;
  // No PATH search is done, and the working directory is changed before the exec, so a relative
  // program path is resolved from the new directory.
  int error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                            argvPointers.data(), envPointers.data());
  // posix_spawn returns its error code rather than setting errno.
  if (error != 0)
    throw startError(error);
  std::shared_ptr<ChildProcess> child(new ChildProcess(pid));
  child->output_ = std::move(readEnd);
  return child; // the write end closes here: only the child holds it now
}

ChildProcess::~ChildProcess() {
  // A child nobody waited for is stopped and reaped rather than left as a zombie.
  if (signal(SIGKILL))
    wait();
}

// With WNOHANG this polls; with 0 it blocks while holding the lock. Only a normal exit sets
// status_: exit(3) stores 3, while death by a signal leaves it unchanged. ECHILD also counts as
// reaped, since there is nothing left to wait for.
bool ChildProcess::reapIfEnded(int flags) {
  std::lock_guard lock(mutex_);
  if (reaped_)
    return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, flags);
  } while (r < 0 && errno == EINTR);
  if (r == pid_ && WIFEXITED(status))
    status_ = WEXITSTATUS(status);
  if (r == pid_ || (r < 0 && errno == ECHILD))
    reaped_ = true;
  return reaped_;
}

bool ChildProcess::running() {
  return !reapIfEnded(WNOHANG);
}

void ChildProcess::wait() {
  // Wait for the end without reaping, so that the id stays ours until the reap below, which
  // happens under the lock that signal() takes.
  siginfo_t info{};
  // If another thread's running() reaps the child first, waitid fails with ECHILD and the loop
  // ends.
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  reapIfEnded(0);
}

int ChildProcess::exitCode() {
  std::lock_guard lock(mutex_);
  return status_;
}

// Holding the lock across kill() keeps a reap from freeing the id for reuse in between. A child
// that has ended but is not yet reaped still gives true, so the destructor goes on to reap it.
bool ChildProcess::signal(int signal) {
  std::lock_guard lock(mutex_);
  if (reaped_)
    return false;
  return ::kill(pid_, signal) == 0;
}

} // namespace orv
