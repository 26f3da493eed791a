#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orv::bench {

// A private X server (Xvfb on the first free display) for a benchmark that draws on X when the
// run has no display, as in the test command; DISPLAY names it until the program ends.
class PrivateXServer {
public:
  PrivateXServer() {
    if (std::getenv("DISPLAY"))
      return;
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "1920x1080x24", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes the display's number once it accepts clients.
    std::string number;
    for (char c; pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';)
      number += c;
    ::close(fds[0]);
    if (!number.empty())
      ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~PrivateXServer() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

private:
  pid_t pid_ = -1;
};

} // namespace orv::bench
