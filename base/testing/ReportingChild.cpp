/*
 * Runs a program with one end of a pipe and returns the first line written there, leaving the
 * child running for the caller to end through `pid`.
 */
#include "base/testing/ReportingChild.h"

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace orv::testing {

std::string startReporting(std::vector<std::string> argv, pid_t& pid) {
  int fds[2];
  if (::pipe(fds) != 0)
    return {};
  // Only the first "{fd}" of an argument is replaced: with descriptor 6, "--fd={fd}" becomes
  // "--fd=6".
  for (auto& a : argv)
    if (auto at = a.find("{fd}"); at != std::string::npos)
      a.replace(at, 4, std::to_string(fds[1]));
  pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
    std::vector<char*> args;
    for (auto& a : argv)
      args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  // The 15 s limit applies to each byte.
  while (pid > 0 && ::poll(&p, 1, 15000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n')
      break;
    line += c;
  }
  ::close(fds[0]);
  return line;
}

} // namespace orv::testing
