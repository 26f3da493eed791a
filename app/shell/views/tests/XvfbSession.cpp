/*
 * Gives tests one QApplication per process on a private Xvfb display, with its home and XDG
 * folders in a temporary directory. The first ensure() sets the environment and starts the server
 * before it constructs the application, because Qt reads DISPLAY and the platform name at that
 * point. Later calls return the same object. The server's pid and the directory are file-wide
 * state, which an exit handler uses to clean up.
 */
#include "XvfbSession.h"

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

namespace orv::testing {
namespace {

pid_t xvfbPid = 0;
std::filesystem::path homeDir;

void stopXvfb() {
  if (xvfbPid > 0) {
    ::kill(xvfbPid, SIGTERM);
    ::waitpid(xvfbPid, nullptr, 0);
    xvfbPid = 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(homeDir, ec);
}

// Starts Xvfb on the first free display it finds; the display number comes back on a pipe.
std::string startXvfb() {
  int fds[2];
  if (::pipe(fds) != 0)
    return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
    // The pipe is made without close-on-exec, so this descriptor stays open in Xvfb under the same
    // number.
    std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  xvfbPid = pid;
  std::string display;
  pollfd p{fds[0], POLLIN, 0};
  // The 15 s limit applies to each byte. "99\n" gives "99"; if exec fails, the child's exit closes
  // the last write end, read returns 0 and the result is empty.
  while (::poll(&p, 1, 15000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n')
      break;
    display += c;
  }
  ::close(fds[0]);
  return display;
}

} // namespace

QApplication& XvfbSession::ensure() {
  static QApplication* app = [] {
    char tmpl[] = "/tmp/orv-views-XXXXXX";
    homeDir = ::mkdtemp(tmpl);
    for (auto [name, sub] : {std::pair{"HOME", ""},
                             {"XDG_CONFIG_HOME", "config"},
                             {"XDG_DATA_HOME", "data"},
                             {"XDG_STATE_HOME", "state"},
                             {"XDG_RUNTIME_DIR", "runtime"}}) {
      // An empty sub leaves HOME at the temporary directory itself.
      auto dir = homeDir / sub;
      std::filesystem::create_directories(dir);
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
      ::setenv(name, dir.c_str(), 1);
    }
    // No session bus: nothing may reach the desktop's services.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (homeDir / "no-bus").string()).c_str(), 1);
    std::string display = startXvfb();
    if (display.empty()) {
      ADD_FAILURE() << "Xvfb did not start (is the xvfb package installed?)";
      std::abort();
    }
    std::atexit(stopXvfb);
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QApplication keeps references to argc and argv, so they must outlive this lambda.
    static int argc = 1;
    static char name[] = "orvindle-tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Empty until ensure() has run.
const std::filesystem::path& XvfbSession::home() {
  return homeDir;
}

bool XvfbSession::waitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done())
      return true;
    QThread::msleep(5);
  }
  // With ms at 0 the loop is skipped and this is the only check.
  return done();
}

} // namespace orv::testing
