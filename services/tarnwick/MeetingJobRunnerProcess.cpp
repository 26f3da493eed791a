/*
 * Starts a child program in a process group of its own, with its standard output on a pipe, and
 * sees to its end. launch returns an object that owns the process and the pipe's read end; collect
 * asks without waiting whether the child has ended, terminate stops the whole group, and the
 * destructor cleans up what is left. `reaped` ties them together: once it is set, the pid is not
 * waited for again.
 */
#include "services/tarnwick/MeetingJobRunnerProcess.h"

#include "services/tarnwick/ChildProcess.h"

#include "common/MeetingLiveError.h"
#include "services/tarnwick/SpawnSetup.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace orv {

namespace {

// The child runs the file actions in this order, so the pipe must reach descriptor 1 before its
// original ends are closed. Process group 0 means a new group named after the child's pid, which
// lets killpg(pid) reach its descendants too. Ignored and blocked signals would be inherited, so
// both are reset; otherwise the child might never notice SIGTERM.
bool configure(SpawnSetup& s, const std::filesystem::path& directory, int readEnd, int writeEnd) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  return posix_spawn_file_actions_addchdir_np(&s.actions, directory.c_str()) == 0 &&
         posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
         posix_spawn_file_actions_addopen(&s.actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
         posix_spawn_file_actions_adddup2(&s.actions, writeEnd, 1) == 0 &&
         posix_spawn_file_actions_addclose(&s.actions, readEnd) == 0 &&
         posix_spawn_file_actions_addclose(&s.actions, writeEnd) == 0 &&
         posix_spawn_file_actions_addclosefrom_np(&s.actions, 3) == 0 &&
         posix_spawnattr_setpgroup(&s.attributes, 0) == 0 &&
         posix_spawnattr_setsigdefault(&s.attributes, &all) == 0 &&
         posix_spawnattr_setsigmask(&s.attributes, &none) == 0 &&
         posix_spawnattr_setflags(&s.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                                     POSIX_SPAWN_SETSIGMASK) == 0;
}

} // namespace

std::unique_ptr<MeetingJobRunnerProcess>
MeetingJobRunnerProcess::launch(const std::filesystem::path& executable,
                                const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingDirectory,
                                const std::map<std::string, std::string>& environment) {
  int fds[2];
  // Close-on-exec keeps other children started meanwhile from inheriting the write end, which
  // would hold the pipe open after this child ends.
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw MeetingLiveError::helper(pipeFailedText);
  auto closeBoth = [&] {
    ::close(fds[0]);
    ::close(fds[1]);
  };
  SpawnSetup setup;
  // Only the read end becomes non-blocking, so a reader can poll it while the child's writes still
  // wait when the pipe is full.
  int flags = ::fcntl(fds[0], F_GETFL);
  if (!configure(setup, workingDirectory, fds[0], fds[1]) || flags < 0 ||
      ::fcntl(fds[0], F_SETFL, flags | O_NONBLOCK) != 0) {
    closeBoth();
    throw MeetingLiveError::helper(configureFailedText);
  }
  std::vector<std::string> argv = {executable.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildProcess::environmentEntries(environment);
  auto argvPointers = SpawnSetup::pointers(argv);
  auto envPointers = SpawnSetup::pointers(envp);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0].c_str(), &setup.actions, &setup.attributes, argvPointers.data(),
                    envPointers.data()) != 0) {
    closeBoth();
    throw MeetingLiveError::helper(launchFailedText);
  }
  std::unique_ptr<MeetingJobRunnerProcess> child(new MeetingJobRunnerProcess);
  child->pid = pid;
  // The object now owns the read end. The parent's write end is closed next, or reading would
  // never reach the end of the output.
  child->output = fds[0];
  ::close(fds[1]);
  return child;
}

MeetingJobRunnerProcess::~MeetingJobRunnerProcess() {
  // A child nobody stopped is stopped here rather than left running or as a zombie.
  if (!reaped && pid > 0) {
    ::killpg(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (output >= 0)
    ::close(output);
}

// Can be called again after the end. An exit with code 3 gives status 3, a death by signal gives
// -1; an interrupted wait just counts as not ended yet.
bool MeetingJobRunnerProcess::collect() {
  if (reaped)
    return true;
  int status = 0;
  pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == pid) {
    reaped = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  if (r < 0 && errno != EINTR)
    throw MeetingLiveError::helper(monitorFailedText);
  return false;
}

void MeetingJobRunnerProcess::pollPause() {
  std::this_thread::sleep_for(seconds(pauseSeconds));
}

// Asks with SIGTERM, waits up to `grace` for the group to empty, then sends SIGKILL. Also works
// after the child was collected, as descendants may remain in its group.
void MeetingJobRunnerProcess::terminate(const Clock& clock, Duration grace) {
  auto end = clock.now() + grace;
  // The grace is also kept in real time: a group member left as a zombie that nothing reaps
  // still counts as present, and a clock that is not running would wait for it forever.
  const auto realEnd = std::chrono::steady_clock::now() + grace;
  if (::killpg(pid, SIGTERM) == 0) {
    while (clock.now() < end && std::chrono::steady_clock::now() < realEnd) {
      // An ended but uncollected child still counts as a group member, so without this the test
      // below would succeed for the whole grace.
      if (!reaped) {
        try {
          collect();
        } catch (const MeetingLiveError&) {
        }
      }
      // Signal 0 delivers nothing and only tests whether the group exists.
      if (::kill(-pid, 0) != 0)
        break; // no member of the group is left
      MeetingJobRunnerProcess::pollPause();
    }
    ::killpg(pid, SIGKILL);
  }
  if (!reaped) {
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == pid)
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Set even if the wait failed, so the destructor does not signal or wait for this pid again.
    reaped = true;
  }
}

} // namespace orv
