// The style edit observer end to end: a private desktop (Xvfb, openbox, a session bus with its
// accessibility bus), a Qt window with a text field and a password field in a child process,
// and the real detector service reading that field for the observer's client. The test puts
// text into the field and edits it over AT-SPI as the user would; the observer's half minute
// passes on the manual clock.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/StyleEditObserver.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "common/AmbrelleProtocol.h"
#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "platform/workspace/X11Workspace.h"

#include <X11/Xlib.h>

#include "platform/workspace/tests/support/OpenboxDesktop.h"
#undef Status
#undef Bool
#undef None

#include <atomic>

// The service and the field window are built with the application.
#if defined(ORV_AMBRELLE) && defined(ORV_FIELD_WINDOW)

namespace orv {
namespace {

using Desktop = testing::OpenboxDesktop;
using Snapshot = FocusedFieldReader::Snapshot;

const std::string head = "Hi Sam, ";
const std::string pasted = "see you at the meeting on monday morning";
const std::string raw = "see you at the meeting monday morning";

// The field window, read without blocking.
struct FieldWindow : test::ChildProcess {
  explicit FieldWindow(const std::string& text)
      : ChildProcess(test::fieldWindow(text, "Acme Notes")) {}
  bool saw(const std::string& line) {
    return Desktop::waitFor([&] { return printed(line); });
  }
  void send(const std::string& line) {
    (void)!::write(input, (line + "\n").data(), line.size() + 1);
  }
};

class StyleEditObserverDesktopTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    failure_ = desktop_.start();
    if (failure_.empty())
      failure_ = desktop_.startSessionBus();
    // Qt applications started from here on expose their widgets on the accessibility bus.
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The field window's WM_CLASS instance: the desktop's "Acme Notes" entry names it, so it is
    // an application the observer may learn from (one without an entry never is).
    ::setenv("RESOURCE_NAME", "acme-notes", 1);
    // The service this suite starts ends soon after its last client.
    ::setenv("ORV_AMBRELLE_IDLE_MS", "2000", 1);
    std::string error;
    if (failure_.empty() && !AccessibilityBus::enable(5000, &error))
      failure_ = "the accessibility bus did not turn on: " + error;
  }
  static void TearDownTestSuite() { desktop_.stop(); }

  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "test programs are admitted as peers only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    ASSERT_TRUE(failure_.empty()) << failure_;
    workspace = X11Workspace::connect();
    ASSERT_TRUE(workspace) << "no display";
    runtime = std::make_unique<test::PrivateRuntimeDir>();
    client = std::make_unique<GoogleMeetDetectionClient>(
        GoogleMeetDetectionClient::Configuration{std::string(ORV_BUNDLE_ID) +
                                                     AmbrelleProtocol::serviceSuffix,
                                                 ORV_AMBRELLE, IpcPeerCheck({ORV_AMBRELLE})},
        WorkerPool::shared(), clock);
    // The observer's reads go to the service; the test counts their answers.
    auto read = [this](std::int32_t pid, std::function<void(Snapshot)> done) {
      client->focusedField(pid, [this, done = std::move(done)](Snapshot snapshot) {
        ++answers;
        done(std::move(snapshot));
      });
    };
    observer = std::make_unique<StyleEditObserver>(StyleEditObserver::Environment{
        clock, clock, *settings, store, read, read, &accessibility, workspace.get()});
  }
  void TearDown() override {
    observer.reset();
    client.reset(); // closes the connection; the service ends when idle
    runtime.reset();
  }

  // Runs the main executor's work until `count` reads have been answered.
  bool answered(int count) {
    return Desktop::waitFor([&] {
      clock.runPending();
      return answers >= count;
    });
  }
  // The window in front, its text field focused and readable over AT-SPI.
  AccessibilityElementRef focusedField(FieldWindow& window) {
    EXPECT_TRUE(window.saw("ready"));
    front = window.pid;
    std::optional<Workspace::Application> app;
    EXPECT_TRUE(Desktop::waitFor([&] {
      app = workspace->frontmostApplication();
      return app && app->processIdentifier == window.pid;
    })) << "the window did not come to the front";
    EXPECT_TRUE(app && app->bundleIdentifier) << "no desktop entry names the window";
    AccessibilityElementRef field;
    Desktop::waitFor([&] { return (field = accessibility.focusedElement()) != nullptr; });
    return field;
  }
  // Puts the pasted text after the field's text, as the paste does.
  void paste(FieldWindow& window, const AccessibilityElementRef& field) {
    ASSERT_TRUE(accessibility.isTrusted()) << "the observer would read nothing";
    ASSERT_TRUE(accessibility.insertText(*field, int(head.size()), pasted));
    ASSERT_TRUE(window.saw("text:" + head + pasted));
  }
  std::vector<StyleExample> stored() { return store.examples("acme", 100); }

  static inline Desktop desktop_;
  static inline std::string failure_;
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  PersonalStyleStore store{test::tempFolder("observer-desktop"), *settings, clock};
  int front = 0;
  DbusAccessibility accessibility{{[this] { return front; }}};
  std::shared_ptr<X11Workspace> workspace;
  std::unique_ptr<test::PrivateRuntimeDir> runtime;
  std::unique_ptr<GoogleMeetDetectionClient> client;
  std::unique_ptr<StyleEditObserver> observer;
  int answers = 0;
};

TEST_F(StyleEditObserverDesktopTest, TheUsersCorrectionOfAPasteBecomesOneEditExample) {
  FieldWindow window(head);
  AccessibilityElementRef field = focusedField(window);
  ASSERT_TRUE(field) << "no focused field over AT-SPI";
  paste(window, field);

  observer->watchEdits(pasted, raw, "acme", window.pid);
  ASSERT_TRUE(answered(1)) << "the service did not answer the first read";
  ASSERT_TRUE(observer->isWatching()) << "the pasted text was not found in the field";

  // The user changes a word and adds two.
  const std::string edited = "see you at the meeting on tuesday morning instead";
  const std::size_t day = head.size() + pasted.find("monday");
  ASSERT_TRUE(accessibility.deleteText(*field, int(day), int(day + 6)));
  ASSERT_TRUE(accessibility.insertText(*field, int(day), "tuesday"));
  const int end = int(head.size() + pasted.size() + 1);
  ASSERT_TRUE(accessibility.insertText(*field, end, " instead"));
  ASSERT_TRUE(window.saw("text:" + head + edited));

  for (auto [seconds, reads] : {std::pair{5.0, 2}, {10.0, 3}, {15.0, 4}}) {
    clock.advanceSeconds(seconds);
    ASSERT_TRUE(answered(reads)) << "checkpoint read " << reads;
  }
  clock.runPending();
  EXPECT_FALSE(observer->isWatching());
  const auto kept = stored();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].styled, edited);
  EXPECT_EQ(kept[0].raw, raw);
  EXPECT_EQ(kept[0].source, StyleExample::Source::edit);
}

TEST_F(StyleEditObserverDesktopTest, APasswordFieldInFocusStoresNothing) {
  FieldWindow window(head);
  AccessibilityElementRef field = focusedField(window);
  ASSERT_TRUE(field) << "no focused field over AT-SPI";
  paste(window, field);
  observer->watchEdits(pasted, raw, "acme", window.pid);
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(observer->isWatching());

  const std::size_t day = head.size() + pasted.find("monday");
  ASSERT_TRUE(accessibility.deleteText(*field, int(day), int(day + 6)));
  ASSERT_TRUE(accessibility.insertText(*field, int(day), "tuesday"));
  clock.advanceSeconds(5);
  ASSERT_TRUE(answered(2));
  // The focus moves to the password field before the next look.
  window.send("password");
  ASSERT_TRUE(window.saw("focused:password"));
  clock.advanceSeconds(10);
  ASSERT_TRUE(answered(3));
  if (observer->isWatching()) { // the last look, should the watch go on
    clock.advanceSeconds(15);
    ASSERT_TRUE(answered(4));
  }
  clock.runPending();
  EXPECT_FALSE(observer->isWatching());
  EXPECT_TRUE(stored().empty());
}

} // namespace
} // namespace orv

#endif
