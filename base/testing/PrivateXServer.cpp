/*
 * Runs Xvfb as a child and learns its display number through the pipe named by -displayfd. The
 * constructor lets Xvfb choose a display or tries up to ten in turn, and start() ends a failed
 * child before the next try. stop() and crash() reap the child and set pid_ to -1, so a further
 * call or the destructor does nothing.
 */
#include "base/testing/PrivateXServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::testing {

PrivateXServer::PrivateXServer(const std::string& screen) {
  const char* first = std::getenv("ORV_TEST_X_DISPLAY");
  if (!first || *first != ':') {
    display_ = start({}, screen);
    return;
  }
  // For ":150", atoi reads 150 after the colon, so :150 is tried first and :159 last; the first
  // success ends the loop.
  for (int i = 0; i < 10 && display_.empty(); ++i)
    display_ = start(":" + std::to_string(std::atoi(first + 1) + i), screen);
}

PrivateXServer::~PrivateXServer() {
  stop();
}

std::string PrivateXServer::start(const std::string& display, const std::string& screen) {
  int fds[2];
  if (::pipe(fds) != 0)
    return {};
  std::vector<std::string> argv{"Xvfb"};
  if (!display.empty())
    argv.push_back(display);
  argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                           "-nolisten", "tcp", "-noreset"});
  pid_ = ::fork();
  if (pid_ == 0) {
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
  // Xvfb writes the display's number once it accepts clients; it ends at once when the display
  // is taken.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Since the parent closed its write end, an Xvfb that exits without reporting ends this wait at
  // once.
  while (pid_ > 0 && ::poll(&p, 1, 15000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n')
      break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    stop();
    return {};
  }
  return ":" + number;
}

void PrivateXServer::crash() {
  if (pid_ <= 0)
    return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void PrivateXServer::stop() {
  if (pid_ <= 0)
    return;
  ::kill(pid_, SIGTERM);
  // 100 checks 20 ms apart give the server about two seconds to leave after SIGTERM.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

} // namespace orv::testing
