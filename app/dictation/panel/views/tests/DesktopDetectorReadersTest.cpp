// The detector service's readers over AT-SPI's D-Bus interfaces, on a private X server with the
// accessibility bus and Qt field windows in child processes.
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/testkit/XvfbSession.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "services/ambrelle/CodingIdentifierHarvester.h"
#include "services/ambrelle/FocusedFieldReader.h"
#include "services/ambrelle/GoogleAmbrelle.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

namespace orv {
namespace {

using FocusedFieldReader::Snapshot;
using FocusedFieldReader::Status;

struct ReaderWindow : test::ChildProcess {
  ReaderWindow(const std::string& text, const std::string& title, const std::string& button = "")
      : ChildProcess(test::fieldWindow(text, title, button)) {}
  bool saw(const std::string& line, int ms = 5000) {
    return testing::XvfbSession::waitFor([&] { return printed(line); }, ms);
  }
};

class DesktopDetectorReadersTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }
  // Turns accessibility on and waits until the window's field reads.
  Snapshot readWhenShown(ReaderWindow& window) {
    accessibility.requestTrust();
    EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return accessibility.isTrusted(); }, 10000));
    EXPECT_TRUE(window.saw("ready"));
    front = window.pid;
    Snapshot snapshot;
    testing::XvfbSession::waitFor(
        [&] {
          snapshot = FocusedFieldReader::read(accessibility, window.pid);
          return snapshot.status != Status::unreadable;
        },
        10000);
    return snapshot;
  }

  pid_t front = 0;
  DbusAccessibility accessibility{{[this] { return int(front); }}};
};

// Qt's bridge counts its offsets in UTF-16 units where AT-SPI asks for code points, so the text
// before the caret is kept within the Basic Multilingual Plane here.
TEST_F(DesktopDetectorReadersTest, TheFocusedFieldOfTheProcessIsReadAndAPasswordFieldIsNot) {
  ReaderWindow window("caf\u00e9 ok", "Notes");
  EXPECT_EQ(readWhenShown(window), (Snapshot{Status::read, "caf\u00e9 ok", 7, 0}));

  (void)!::write(window.input, "password\n", 9);
  ASSERT_TRUE(window.saw("focused:password"));
  Snapshot snapshot;
  testing::XvfbSession::waitFor(
      [&] {
        snapshot = FocusedFieldReader::read(accessibility, window.pid);
        return snapshot.status == Status::secure;
      },
      5000);
  EXPECT_EQ(snapshot, Snapshot::secure());

  // The focus in another process's window: this process's field is not read.
  ReaderWindow other("other", "Other");
  ASSERT_TRUE(other.saw("ready"));
  front = other.pid;
  testing::XvfbSession::waitFor(
      [&] { return FocusedFieldReader::read(accessibility, other.pid).status == Status::read; },
      5000);
  EXPECT_EQ(FocusedFieldReader::read(accessibility, other.pid).value, "other");
  EXPECT_EQ(FocusedFieldReader::read(accessibility, window.pid), Snapshot::unreadable());
}

TEST_F(DesktopDetectorReadersTest, AWindowsTitleGivesItsHostAndAnEditorItsIdentifiers) {
  ReaderWindow window("let userId = fetchUser(userId)", "server.py \u2014 MyProject");
  ASSERT_EQ(readWhenShown(window).status, Status::read);
  EXPECT_EQ(CodingIdentifierHarvester::harvest(accessibility, window.pid),
            (std::vector<std::string>{"userId", "fetchUser", "MyProject", "server.py"}));

  ReaderWindow browser("", "Inbox (2) - Gmail - Google Chrome");
  ASSERT_TRUE(browser.saw("ready"));
  front = browser.pid;
  std::optional<std::string> host;
  GoogleAmbrelle detector(accessibility);
  testing::XvfbSession::waitFor(
      [&] { return (host = detector.browserHost(browser.pid)).has_value(); }, 5000);
  EXPECT_EQ(host, "mail.google.com");
}

// A meeting application's window read over AT-SPI: its button tells a call from its start
// screen, and a tracked window whose process has gone is over without a read.
TEST_F(DesktopDetectorReadersTest, AZoomWindowsButtonsGiveItsCallState) {
  using Observation = GoogleAmbrelle::Observation;
  ScriptedWorkspace workspace;
  GoogleAmbrelle detector(accessibility, Clock::system(), workspace);
  auto observe = [&](std::optional<GoogleAmbrelle::Session> tracking = std::nullopt) {
    std::promise<Observation> answer;
    detector.observe(tracking, [&](Observation o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
  };
  auto zoomAt = [&](int pid) {
    workspace.setRunningApplications(
        {{{"Zoom", "us.zoom.xos", pid}, Workspace::ActivationPolicy::regular}});
  };

  ReaderWindow call("", "Zoom Meeting", "Leave");
  ASSERT_EQ(readWhenShown(call).status, Status::read);
  zoomAt(call.pid);
  Observation found;
  testing::XvfbSession::waitFor(
      [&] { return (found = observe()).kind == Observation::Kind::active; }, 5000);
  ASSERT_EQ(found.kind, Observation::Kind::active);
  EXPECT_EQ(found.session.code, "zoom/app");
  const std::string prefix = "us.zoom.xos:" + std::to_string(call.pid) + ":app:";
  ASSERT_EQ(found.session.id.rfind(prefix, 0), 0u) << found.session.id;
  EXPECT_EQ(found.session.id.substr(prefix.size()).find_first_not_of("0123456789"),
            std::string::npos)
      << "the window's hash is digits only";
  EXPECT_EQ(observe(), found) << "the same window gives the same session";

  ReaderWindow start("", "Zoom Workplace", "New meeting");
  ASSERT_TRUE(start.saw("ready"));
  zoomAt(start.pid);
  testing::XvfbSession::waitFor(
      [&] { return (found = observe()).kind == Observation::Kind::lobby; }, 5000);
  EXPECT_EQ(found.kind, Observation::Kind::lobby);

  // The tracked window's process ends: ended with the tracked id.
  GoogleAmbrelle::Session tracked = found.session;
  ::kill(start.pid, SIGTERM);
  ::waitpid(start.pid, nullptr, 0);
  start.pid = 0; // reaped here
  workspace.setRunningApplications({});
  EXPECT_EQ(observe(tracked), Observation::ended(tracked.id));
}

} // namespace
} // namespace orv
