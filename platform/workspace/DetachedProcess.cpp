/*
 * Starts a program and hands its process id to a detached thread, which blocks until the program
 * ends so that no zombie remains.
 */
#include "platform/workspace/DetachedProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace orv {

bool spawnDetached(const std::vector<std::string>& argv) {
  return spawnDetached(argv, {});
}

bool spawnDetached(const std::vector<std::string>& argv, std::function<void(int status)> ended) {
  if (argv.empty() || argv.front().empty())
    return false;
  // The spawn call wants a null-terminated array of mutable pointers. They point into these
  // copies, which must stay unchanged until it returns.
  std::vector<std::string> copies = argv;
  std::vector<char*> pointers;
  for (std::string& argument : copies)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, pointers.front(), nullptr, nullptr, pointers.data(), environ) != 0)
    return false;
  std::thread([pid, ended = std::move(ended)] {
    int status = 0;
    const bool reaped = ::waitpid(pid, &status, 0) == pid;
    if (ended)
      ended(reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }).detach();
  return true;
}

} // namespace orv
