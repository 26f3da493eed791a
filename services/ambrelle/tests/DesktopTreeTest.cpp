// The detector's readers, and the real service, over AT-SPI on a private desktop (Xvfb, openbox,
// a session bus with its accessibility bus) whose applications show the accessible trees the
// tests give them: browser windows with a toolbar and a page, meeting windows, text fields.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "services/ambrelle/FocusedFieldReader.h"
#include "services/ambrelle/GoogleAmbrelle.h"
#include "services/ambrelle/tests/AmbrelleTestClient.h"

#include <map>

#include "platform/workspace/tests/support/OpenboxDesktop.h"
#undef Status
#undef Bool
#undef None

namespace orv {
namespace {

using json = nlohmann::json;
using FocusedFieldReader::Snapshot;
using Desktop = testing::OpenboxDesktop;

// A top-level frame titled `title` holding `children`, as the tree of an application.
json treeFrame(const std::string& title, json children) {
  return json::array({{{"role", "frame"}, {"name", title}, {"children", std::move(children)}}});
}

json treePage(const std::string& url, json children = json::array()) {
  return {{"role", "document web"}, {"url", url}, {"children", std::move(children)}};
}

json treeButton(const std::string& name) {
  return {{"role", "push button"}, {"name", name}};
}

// A browser's toolbar whose address field sits in a group that answers an address too, as a
// page would: neither may be taken for the page's.
json treeToolbar(const std::string& url) {
  json field = {{"role", "entry"}, {"text", url}};
  return {{"role", "tool bar"},
          {"children",
           json::array({{{"role", "panel"}, {"url", url}, {"children", json::array({field})}}})}};
}

class DesktopTreeTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string failed = desktop_.start();
    if (failed.empty())
      failed = desktop_.startSessionBus();
    ASSERT_TRUE(failed.empty()) << failed;
    display_ = std::getenv("DISPLAY");
    bus_ = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string error;
    ASSERT_TRUE(AccessibilityBus::enable(5000, &error)) << error;
  }
  static void TearDownTestSuite() { desktop_.stop(); }
  void SetUp() override {
    // Other suites of this program may have pointed these elsewhere.
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
  }
  void TearDown() override { desktop_.closeWindows(); }

  // An application showing `tree` (WM_CLASS Google-chrome unless told): its process once its
  // active window can be read.
  pid_t launch(const json& tree, const std::string& instance = "google-chrome",
               const std::string& cls = "Google-chrome") {
    auto window = desktop_.openProgram({ORV_ACCESSIBLE_TREE_WINDOW, instance, cls, tree.dump()});
    EXPECT_NE(window.window, 0u) << "the tree window did not start";
    windowOf[window.pid] = window.window;
    EXPECT_TRUE(Desktop::waitFor([&] {
      return accessibility.focusedWindow(window.pid) != nullptr;
    })) << "its tree is not on the accessibility bus";
    return window.pid;
  }
  void close(pid_t pid) { desktop_.close({pid, 0}); }

  pid_t front = 0;
  std::map<pid_t, unsigned long> windowOf;
  DbusAccessibility accessibility{{[this] { return int(front); }}};
  static inline Desktop desktop_;
  static inline std::string display_, bus_;
};

// AT-SPI counts code points; the reader answers in UTF-16 units, as the application counts.
TEST_F(DesktopTreeTest, TheFocusedFieldIsReadInUtf16UnitsAndOnlyInItsOwnProcess) {
  using FocusedFieldReader::Status;
  const std::string emoji = "\U0001F600";
  struct Case {
    const char* name;
    json field;
    Snapshot expected;
  } cases[] = {
      {"an emoji before the caret",
       {{"role", "entry"}, {"text", emoji + "ab"}, {"caret", 2}, {"focused", true}},
       {Status::read, emoji + "ab", 3, 0}},
      {"a selection over an emoji",
       {{"role", "entry"}, {"text", "a" + emoji + "b"}, {"selection", {1, 3}}, {"focused", true}},
       {Status::read, "a" + emoji + "b", 1, 3}},
      {"a password field",
       {{"role", "password text"}, {"text", "hunter2"}, {"focused", true}},
       Snapshot::secure()},
  };
  for (const auto& c : cases) {
    front = launch(treeFrame("Notes", json::array({c.field})));
    EXPECT_EQ(FocusedFieldReader::read(accessibility, front), c.expected) << c.name;
    close(front);
  }

  // The focus is in another application's field: this one's is not read.
  const json field = {{"role", "entry"}, {"text", "mine"}, {"focused", true}};
  const pid_t mine = launch(treeFrame("Notes", json::array({field})));
  front = launch(treeFrame(
      "Other", json::array({{{"role", "entry"}, {"text", "theirs"}, {"focused", true}}})));
  EXPECT_EQ(FocusedFieldReader::read(accessibility, mine), Snapshot::unreadable());
  EXPECT_EQ(FocusedFieldReader::read(accessibility, front).value, "theirs");
}

TEST_F(DesktopTreeTest, ABrowsersHostComesFromItsPageNeverItsToolbar) {
  const json toolbar = treeToolbar("https://toolbar.example.org/search");
  const json inPanels = {
      {"role", "panel"},
      {"children",
       json::array({{{"role", "scroll pane"},
                     {"children", json::array({treePage("https://meet.google.com/abc")})}}})}};
  struct Case {
    const char* name;
    json tree;
    std::optional<std::string> host;
  } cases[] = {
      {"the page's address, in its own case",
       treeFrame("Docs - Google Chrome", {toolbar, treePage("https://Docs.Example.com/a?b=1")}),
       "Docs.Example.com"},
      {"a page inside groups", treeFrame("Meet - Google Chrome", {toolbar, inPanels}),
       "meet.google.com"},
      {"only the toolbar gives an address",
       treeFrame("New Tab - Google Chrome", json::array({toolbar})), std::nullopt},
      {"only the toolbar gives an address: the title's host",
       treeFrame("Inbox (3) - Gmail - Google Chrome", json::array({toolbar})), "mail.google.com"},
      {"a page without a host: the title's host",
       treeFrame("Inbox (3) - Gmail - Google Chrome", {toolbar, treePage("about:blank")}),
       "mail.google.com"},
      {"Outlook's title: the work web mail",
       treeFrame("Mail - Sam Lee - Outlook - Google Chrome", json::array({toolbar})),
       "outlook.office.com"},
  };
  GoogleAmbrelle detector(accessibility);
  for (const auto& c : cases) {
    const pid_t browser = launch(c.tree);
    EXPECT_EQ(detector.browserHost(browser), c.host) << c.name;
    close(browser);
  }
}

// The real service, started on demand, reading this desktop's applications.
class DesktopServiceTest : public DesktopTreeTest {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "test programs are admitted as peers only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    DesktopTreeTest::SetUp();
    runtime = std::make_unique<test::PrivateRuntimeDir>();
    client = test::AmbrelleTestClient::connect();
    ASSERT_TRUE(client) << "the service did not start";
  }
  void TearDown() override {
    if (client) {
      const pid_t service = client->peer().pid;
      client->invalidate();
      ::kill(service, SIGTERM);
    }
    runtime.reset();
    DesktopTreeTest::TearDown();
  }
  json call(const std::string& method, json args = json::object()) {
    return test::AmbrelleTestClient::call(*client, method, std::move(args));
  }
  // Observes until the status is `status` (the desktop lists a new window a moment after it
  // shows); the last reply.
  json observeUntil(int status, json args = json::object()) {
    json reply;
    Desktop::waitFor([&] { return (reply = call("observe", args))["status"] == status; });
    return reply;
  }
  static std::string idPrefix(const std::string& bundle, pid_t pid, const std::string& code) {
    return bundle + ":" + std::to_string(pid) + ":" + code + ":";
  }

  std::unique_ptr<test::PrivateRuntimeDir> runtime;
  std::shared_ptr<IpcClient> client;
};

TEST_F(DesktopServiceTest, ABrowsersHostAndItsMeetingPageAnswerOverTheSocket) {
  const json toolbar = treeToolbar("https://toolbar.example.org/");
  pid_t browser =
      launch(treeFrame("Docs - Google Chrome", {toolbar, treePage("https://docs.example.com/d")}));
  json host;
  Desktop::waitFor([&] {
    return (host = call("browserHost", {{"pid", browser}})) != json{{"host", ""}};
  });
  EXPECT_EQ(host, (json{{"host", "docs.example.com"}}));
  close(browser);

  const std::string meet = "https://meet.google.com/abc-defg-hij";
  browser =
      launch(treeFrame("Meet - Google Chrome",
                       {toolbar, treePage(meet, {treeButton("Mute"), treeButton("Leave call")})}));
  json reply = observeUntil(1);
  EXPECT_EQ(reply["status"], 1);
  EXPECT_EQ(reply["code"], "meet/abc-defg-hij");
  EXPECT_EQ(reply["trusted"], true);
  EXPECT_EQ(reply["id"].get<std::string>().rfind(
                idPrefix("com.google.Chrome", browser, "abc-defg-hij"), 0),
            0u)
      << reply;
  close(browser);

  browser = launch(treeFrame("Meet - Google Chrome",
                             json::array({treePage(meet, json::array({treeButton("Join now")}))})));
  reply = observeUntil(4);
  EXPECT_EQ(reply["status"], 4) << reply;
  EXPECT_EQ(reply["code"], "meet/abc-defg-hij");
}

TEST_F(DesktopServiceTest, TheFrontApplicationsFieldAndWordsAnswerOverTheSocket) {
  const std::string text = "let userId = fetchUser(userId) \U0001F600!"; // 33 code points
  const json field = {{"role", "text"}, {"text", text}, {"caret", 33}, {"focused", true}};
  const pid_t editor = launch(treeFrame("server.py \u2014 MyProject", json::array({field})),
                              "acme-notes", "Acme-notes");
  // The service reads the field of the front window's application.
  json reply;
  Desktop::activateUntil(windowOf[editor], [&] {
    return (reply = call("focusedField", {{"pid", editor}}))["status"] == 1;
  });
  EXPECT_EQ(
      reply,
      (json{{"status", 1}, {"value", text}, {"selectionLocation", 34}, {"selectionLength", 0}}));
  EXPECT_EQ(call("codingWords", {{"pid", editor}}),
            (json{{"words", "userId\nfetchUser\nMyProject\nserver.py"}}));
}

TEST_F(DesktopServiceTest, AZoomCallIsFoundAndEndsWhenItsApplicationQuits) {
  const pid_t zoom =
      launch(treeFrame("Zoom Meeting", json::array({treeButton("Leave")})), "zoom", "zoom");
  json found = observeUntil(1);
  ASSERT_EQ(found["status"], 1) << found;
  EXPECT_EQ(found["code"], "zoom/app");
  const std::string id = found["id"];
  EXPECT_EQ(id.rfind(idPrefix("us.zoom.xos", zoom, "app"), 0), 0u) << id;
  EXPECT_EQ(call("observe", {{"trackedID", id}, {"trackedCode", "zoom/app"}}), found)
      << "the tracked call is still on";

  close(zoom);
  EXPECT_EQ(observeUntil(2, {{"trackedID", id}, {"trackedCode", "zoom/app"}}),
            (json{{"status", 2}, {"id", id}, {"code", "zoom/app"}, {"trusted", true}}));
}

} // namespace
} // namespace orv
