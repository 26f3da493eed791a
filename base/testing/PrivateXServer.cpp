#include "base/testing/PrivateXServer.h"

#include "base/testing/ReportingChild.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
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
  for (int i = 0; i < 10 && display_.empty(); ++i)
    display_ = start(":" + std::to_string(std::atoi(first + 1) + i), screen);
}

PrivateXServer::~PrivateXServer() {
  stop();
}

std::string PrivateXServer::start(const std::string& display, const std::string& screen) {
  std::vector<std::string> argv{"Xvfb"};
  if (!display.empty())
    argv.push_back(display);
  argv.insert(argv.end(),
              {"-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  // Xvfb writes the display's number once it accepts clients; it ends at once when the display
  // is taken.
  const std::string number = startReporting(argv, pid_);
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
