/*
 * Forks and executes the running binary again with a test filter, and collects its standard output
 * and error through one pipe. Reading and the wait for the exit share a single deadline, after
 * which the child is killed and reaped. Failure text goes into the returned output, so a caller
 * can print that alone.
 */
#include "TestBinaryChild.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orv::testing {

std::pair<std::string, bool>
runTestBinaryChild(const std::string& filter,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   std::chrono::seconds limit) {
  int fds[2];
  if (::pipe(fds) != 0)
    return {"no pipe", false};
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string only = "--gtest_filter=" + filter;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    for (const auto& [name, value] : env)
      ::setenv(name.c_str(), value.c_str(), 1);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(only.c_str()), nullptr};
    ::execv(self.c_str(), argv);
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string output;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    // Polls only for the time left, so a child that keeps printing cannot stretch the limit.
    if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
      break;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    // A read of 0 means that all copies of the write end are closed, the parent's own included;
    // that is why it closes its copy right after the fork.
    if (n <= 0)
      break;
    output.append(buffer, size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  // The output ends a little before the process does.
  bool ended = false;
  while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return {output + "\n(killed after the time limit)", false};
  }
  // A failed exec shows up here as exit status 127.
  const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!passed)
    output += WIFSIGNALED(status) ? "\n(ended by signal " + std::to_string(WTERMSIG(status)) + ")"
                                  : "\n(exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return {output, passed};
}

} // namespace orv::testing
