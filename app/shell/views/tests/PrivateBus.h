/*
 * Runs a dbus-daemon child for as long as the object lives. The constructor blocks until the
 * daemon has written its address line, and address() stays empty when the daemon cannot be
 * started.
 */
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace orv::testing {

// A private session bus for one test: dbus-daemon prints its address on a pipe.
class PrivateBus {
public:
  PrivateBus() {
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::string fd = std::to_string(fds[1]);
      std::string printAddress = "--print-address=" + fd;
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    // The ten seconds apply to each byte, not to the whole line. If the daemon cannot start, its
    // end of the pipe closes and read returns 0, which ends the wait early.
    while (::poll(&p, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n')
        break;
      address_ += c;
    }
    ::close(fds[0]);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

private:
  pid_t pid_ = 0;
  std::string address_;
};

} // namespace orv::testing
