// The Meet roster read over AT-SPI on a private desktop (Xvfb, openbox, a session bus with its
// accessibility bus): a browser-like application exports a Meet call page (an AtkDocument whose
// "DocURL" is the call's address) through the toolkit bridge, and the reader, in a child process
// of its own, reads the call's names from it; then the application stalls and every request to it
// ends at the reader's bound. The reading side runs under a hard time limit: a hang in the
// accessibility library fails the test instead of holding up the run.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "platform/accessibility/AccessibilityBus.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include <poll.h>
#include <spawn.h>

#include "platform/workspace/tests/support/OpenboxDesktop.h"
#undef Status
#undef Bool
#undef None

namespace orv {
namespace {

using json = nlohmann::json;
using Desktop = testing::OpenboxDesktop;

// The reading side's hard limit: far beyond a bounded read (about a second each), far below
// D-Bus's own 25 s per request.
constexpr auto readerLimit = std::chrono::seconds(20);

// Runs the reader with `args` and collects its JSON lines; a reader still running at the limit is
// killed and reported as hung.
struct ReaderRun {
  std::vector<json> lines;
  bool hung = false;
  int status = -1;
};

ReaderRun runReader(std::vector<std::string> args) {
  args.insert(args.begin(), ORV_MEET_ROSTER_READER);
  ReaderRun run;
  int fds[2];
  if (::pipe(fds) != 0)
    return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  const auto deadline = Desktop::Steady::now() + readerLimit;
  std::string pending;
  bool open = pid > 0;
  while (open && Desktop::Steady::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0)
      continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      open = false;
      break;
    }
    pending.append(buffer, size_t(n));
  }
  ::close(fds[0]);
  if (open && pid > 0) {
    run.hung = true;
    if (const char* debug = std::getenv("ORV_ROSTER_READER_STACKS"); debug && *debug)
      std::system(
          ("gdb -batch -p " + std::to_string(pid) + " -ex 'thread apply all bt 25' >&2 2>/dev/null")
              .c_str());
    ::kill(pid, SIGKILL);
  }
  if (pid > 0)
    ::waitpid(pid, &run.status, 0);
  for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
    run.lines.push_back(json::parse(pending.substr(0, end), nullptr, false));
    pending.erase(0, end + 1);
  }
  return run;
}

json button(const std::string& name, const std::string& description = "") {
  return {{"role", "push button"}, {"name", name}, {"description", description}};
}

class MeetRosterDesktopTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string failed = desktop_.start();
    if (failed.empty())
      failed = desktop_.startSessionBus();
    ASSERT_TRUE(failed.empty()) << failed;
    std::string error;
    ASSERT_TRUE(AccessibilityBus::enable(5000, &error)) << error;
  }
  static void TearDownTestSuite() { desktop_.stop(); }
  void TearDown() override {
    if (browser_ > 0)
      ::kill(browser_, SIGCONT); // a reader killed mid-stall leaves it stopped
    desktop_.closeWindows();
  }

  // A browser window (WM_CLASS Google-chrome, which the desktop names "Google Chrome") showing
  // `tree`.
  pid_t launchBrowser(const json& tree) {
    auto window = desktop_.openProgram(
        {ORV_ACCESSIBLE_TREE_WINDOW, "google-chrome", "Google-chrome", tree.dump()});
    EXPECT_NE(window.window, 0u) << "the tree window did not start";
    return browser_ = window.pid;
  }

  static inline Desktop desktop_;
  pid_t browser_ = 0;
};

TEST_F(MeetRosterDesktopTest, ACallPagesNamesAreReadAndAStalledBrowserEndsEachRequestAtTheBound) {
  // The toolbar's address field and its group answer an address too: neither is the page.
  const json toolbar = {
      {"role", "tool bar"},
      {"children", json::array({{{"role", "panel"},
                                 {"url", "https://meet.google.com/zzz-zzzz-zzz"},
                                 {"children", json::array({button("More options for Decoy")})}}})}};
  const json page = {{"role", "document web"},
                     {"url", "https://meet.google.com/abc-defg-hij"},
                     {"children", json::array({
                                      button("More options for Sam Lee"),
                                      button("Pin Jo (host)"),
                                      button("Mute Jo (host)"),
                                      button("Pin Kim"),
                                      button("More options for Ana (you)"),
                                      button("Turn off microphone", "Priya's video"),
                                      button("Leave call"),
                                  })}};
  const json tree = json::array(
      {{{"role", "frame"},
        {"name", "Meet - abc-defg-hij - Google Chrome"},
        {"children", json::array({toolbar, {{"role", "panel"}, {"children", {page}}}})}}});
  const pid_t browser = launchBrowser(tree);
  ASSERT_GT(browser, 0);

  ReaderRun run = runReader({std::to_string(browser)});
  ASSERT_FALSE(run.hung) << "the reader hung inside the accessibility library";
  ASSERT_EQ(run.lines.size(), 2u) << "reader exit status " << run.status;

  // A real read: the page's names, the host's role dropped, "(you)" as you, two weak labels
  // confirming Jo, one weak label not confirming Kim.
  const json& live = run.lines[0];
  EXPECT_EQ(live["others"], (json{"Sam Lee", "Jo", "Kim", "Priya"})) << live.dump();
  EXPECT_EQ(live["you"], "Ana");
  EXPECT_EQ(live["confident"], (json{"jo", "priya", "sam lee"}));

  // The browser stops answering: nothing is read, each request gives up at its bound (150 ms,
  // where D-Bus's own would wait 25 s), and the whole read ends soon after its 1 s budget.
  const json& stalled = run.lines[1];
  std::cout << "read while the browser stalls: " << stalled.dump() << std::endl;
  EXPECT_TRUE(stalled["others"].empty()) << stalled.dump();
  EXPECT_TRUE(stalled["you"].is_null());
  const double longest = stalled["longestCallMs"].get<double>();
  EXPECT_GE(longest, 140.0) << "no request met the stalled browser";
  EXPECT_LT(longest, 1000.0) << "a request outlived its 150 ms bound";
  EXPECT_LT(stalled["ms"].get<double>(), 3000.0);
}

} // namespace
} // namespace orv
