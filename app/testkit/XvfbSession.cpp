/*
 * Builds one QApplication per process on a private X server with a throwaway home, apart from the
 * user's desktop. ensure() does the work on its first call, setting the environment before the
 * application is constructed. withAccessibilityBus() and beforeApplication() only record wishes
 * for it, so they must come before that call. The server, the bus and the home folder are taken
 * down by stopXvfb() at exit.
 */
#include "XvfbSession.h"

#include "base/testing/PrivateBusConfig.h"
#include "base/testing/PrivateXServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orv::testing {
namespace {

PrivateXServer* xserver = nullptr;
pid_t busPid = 0;
bool wantsBus = false;
std::filesystem::path homeDir;

// Clients go before what they use: the bus first, then the X server, then the folder holding the
// bus configuration. The error code keeps a failed removal from throwing during exit.
void stopXvfb() {
  if (busPid > 0) {
    ::kill(busPid, SIGTERM);
    ::waitpid(busPid, nullptr, 0);
    busPid = 0;
  }
  delete std::exchange(xserver, nullptr);
  std::error_code ec;
  std::filesystem::remove_all(homeDir, ec);
}

// Starts `argv` with the write end of a pipe given as `{fd}` and reads its first line from it
// (the bus address); empty when it says nothing within 15 s.
std::string startReporting(std::vector<std::string> argv, pid_t& pid) {
  int fds[2];
  if (::pipe(fds) != 0)
    return {};
  // Done before the fork so that the child sees the final text: with write end 5,
  // "--print-address={fd}" becomes "--print-address=5".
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
  // The 15 s bound applies to each wait for a byte. A child that exits early closes the last write
  // end, so read() returns 0 and the loop ends at once.
  while (::poll(&p, 1, 15000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n')
      break;
    line += c;
  }
  ::close(fds[0]);
  return line;
}

} // namespace

// A function-local static exists from its first use, so a step can be registered even during
// another file's static initialisation.
static std::function<void()>& beforeApplicationStep() {
  static std::function<void()> step;
  return step;
}

QApplication& XvfbSession::ensure() {
  // The lambda runs once; later calls return the same application, which is never deleted.
  static QApplication* app = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-views-XXXXXX").string();
    homeDir = ::mkdtemp(tmpl.data());
    for (auto [name, sub] : {std::pair{"HOME", ""},
                             {"XDG_CONFIG_HOME", "config"},
                             {"XDG_DATA_HOME", "data"},
                             {"XDG_STATE_HOME", "state"},
                             {"XDG_RUNTIME_DIR", "runtime"}}) {
      auto dir = homeDir / sub;
      std::filesystem::create_directories(dir);
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
      ::setenv(name, dir.c_str(), 1);
    }
    // No session bus: nothing may reach the desktop's services.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (homeDir / "no-bus").string()).c_str(), 1);
    xserver = new PrivateXServer("1920x1080x24");
    if (xserver->display().empty()) {
      ADD_FAILURE() << "Xvfb did not start (is the xvfb package installed?)";
      std::abort();
    }
    std::atexit(stopXvfb);
    ::setenv("DISPLAY", xserver->display().c_str(), 1);
    if (wantsBus) { // started after DISPLAY: the accessibility bus it starts reads it
      std::string address = startReporting(
          {"dbus-daemon", "--config-file=" + writePrivateBusConfig(homeDir / "bus").string(),
           "--nofork", "--print-address={fd}"},
          busPid);
      if (address.empty()) {
        ADD_FAILURE() << "dbus-daemon did not start (is the dbus package installed?)";
        std::abort();
      }
      ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
      ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    }
    // The step sees the final DISPLAY and bus address, but no QApplication yet.
    if (auto& step = beforeApplicationStep())
      step();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they must outlive this
    // lambda.
    static int argc = 1;
    static char name[] = "orvindle-tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

void XvfbSession::beforeApplication(std::function<void()> step) {
  // Holds a single step: a later call replaces the earlier one.
  beforeApplicationStep() = std::move(step);
}

void XvfbSession::withAccessibilityBus() {
  wantsBus = true;
}

const std::filesystem::path& XvfbSession::home() {
  return homeDir;
}

bool XvfbSession::waitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    // Events are processed before the condition is tested, so it sees the effects of what was
    // already queued.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done())
      return true;
    QThread::msleep(5);
  }
  // One last test after the deadline catches a condition met during the final sleep, and gives ms
  // = 0 a single check.
  return done();
}

} // namespace orv::testing
