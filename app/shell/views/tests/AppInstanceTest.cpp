// The application as the user runs it on a private X server: closing its window leaves it
// running, starting it again brings the window back and ends the second start, and a probe
// still runs beside it.
#include "AppProcess.h"
#include "TopLevelWindows.h"
#include "app/testkit/XvfbSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using orv::testing::TopLevelWindows;
using Window = TopLevelWindows::Window;
using orv::testing::stillRuns;
using orv::testing::waitFor;
using orv::testing::XvfbSession;
using namespace std::chrono_literals;

class AppInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::ensure();
    // Short: the runtime folder holds a socket, whose path has room for 107 bytes.
    home = XvfbSession::home() / "instance";
    fs::remove_all(home);
    fs::create_directories(home / "XDG_RUNTIME_DIR");
    fs::permissions(home / "XDG_RUNTIME_DIR", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(home); }

  std::map<std::string, std::string> onTheDisplay() const {
    return {{"DISPLAY", std::getenv("DISPLAY")}, {"QT_QPA_PLATFORM", "xcb"}};
  }

  fs::path home;
};

TEST_F(AppInstanceTest, ClosingTheWindowKeepsItRunningAndASecondStartShowsItAgain) {
  TopLevelWindows x;
  ASSERT_TRUE(x.connected());
  AppProcess app(home, {}, onTheDisplay());
  ASSERT_GT(app.pid, 0);
  Window window = 0;
  ASSERT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 60s))
      << app.output;

  // The close button: the window goes, the application and its keys stay. Without a tray the
  // first close says so; the notice is mapped before the window is unmapped.
  x.askToClose(window);
  ASSERT_TRUE(waitFor(
      app, [&] { return !x.isViewable(window); }, 10s))
      << app.output;
  Window notice = x.find(app.pid, "Orvindle keeps running");
  ASSERT_NE(notice, 0ul) << app.output;
  EXPECT_TRUE(x.isViewable(notice));
  x.askToClose(notice);
  EXPECT_TRUE(waitFor(
      app, [&] { return !x.isViewable(notice); }, 10s))
      << app.output;
  waitFor(
      app, [] { return false; }, 2s);
  ASSERT_TRUE(stillRuns(app.pid)) << "closing the window ended the application\n" << app.output;
  EXPECT_EQ(app.output.find("[App] Terminating"), std::string::npos) << app.output;

  // A probe runs beside it, on its own.
  {
    AppProcess probe(home, {"--trace-log"}, onTheDisplay());
    EXPECT_EQ(probe.finish(60s), 0) << probe.output;
    EXPECT_EQ(probe.output.find("already runs"), std::string::npos) << probe.output;
  }
  EXPECT_FALSE(x.isViewable(window));

  // Starting it again: the running one shows its window and the new start ends.
  {
    AppProcess again(home, {}, onTheDisplay());
    const pid_t second = again.pid;
    ASSERT_GT(second, 0);
    EXPECT_EQ(again.finish(30s), 0) << again.output;
    EXPECT_NE(again.output.find("already runs"), std::string::npos) << again.output;
    EXPECT_EQ(x.find(second, "Orvindle"), 0ul) << "the second start opened a window";
  }
  EXPECT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 10s))
      << app.output;
  EXPECT_TRUE(stillRuns(app.pid));

  // Once ever: the next close says nothing.
  x.askToClose(window);
  ASSERT_TRUE(waitFor(
      app, [&] { return !x.isViewable(window); }, 10s))
      << app.output;
  notice = x.find(app.pid, "Orvindle keeps running");
  EXPECT_TRUE(notice == 0ul || !x.isViewable(notice));

  // Quitting as the session's end does: a clean exit, and the socket is free for the next one.
  ::kill(app.pid, SIGTERM);
  EXPECT_EQ(app.finish(30s), 0) << app.output;
  AppProcess next(home, {}, onTheDisplay());
  Window nextWindow = 0;
  EXPECT_TRUE(waitFor(
      next, [&] { return (nextWindow = x.find(next.pid, "Orvindle")) && x.isViewable(nextWindow); },
      60s))
      << next.output;
  ::kill(next.pid, SIGTERM);
  EXPECT_EQ(next.finish(30s), 0) << next.output;
}

} // namespace
