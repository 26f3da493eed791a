// The meeting detector's walks of call windows and its scans of browsers and meeting
// applications, on scripted accessibility, a scripted workspace and a manual clock.
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "services/ambrelle/GoogleAmbrelle.h"

#include <gtest/gtest.h>

#include <future>

namespace orv {
namespace {

using Node = ScriptedAccessibility::Node;
using Platform = GoogleAmbrelle::Platform;
using Session = GoogleAmbrelle::Session;
using Observation = GoogleAmbrelle::Observation;
using WindowScan = GoogleAmbrelle::WindowScan;
using Role = AccessibilityRole;

constexpr const char* kChrome = "com.google.Chrome";
constexpr const char* kZoomApp = "us.zoom.xos";
constexpr const char* kMeetURL = "https://meet.google.com/abc-defg-hij";
constexpr const char* kOtherMeetURL = "https://meet.google.com/xyz-wxyz-xyz";

// A desktop of browsers and meeting applications whose windows the test builds.
class DetectorScene {
public:
  ScriptedAccessibility ax;
  ManualClock clock;
  ScriptedWorkspace workspace;
  GoogleAmbrelle detector{ax, clock, workspace};

  void run(int pid, const std::string& bundle) {
    running.push_back({{bundle, bundle, pid}, Workspace::ActivationPolicy::regular});
    workspace.setRunningApplications(running);
  }
  void front(int pid) { workspace.setFrontmost(Workspace::Application{{}, {}, pid}); }
  int node(Role role, int parent, std::optional<std::string> name = std::nullopt) {
    Node n;
    n.role = role;
    n.name = std::move(name);
    return ax.addNode(std::move(n), parent);
  }
  int window(int pid) {
    int id = node(Role::frame, 0);
    windows[pid].push_back(id);
    ax.setApplicationWindows(pid, windows[pid]);
    return id;
  }
  int page(int parent, const std::string& url) {
    Node n;
    n.role = Role::documentWeb;
    n.documentAttributes["DocURL"] = url;
    return ax.addNode(std::move(n), parent);
  }
  void buttons(int parent, const std::vector<std::string>& labels) {
    for (const auto& label : labels)
      node(Role::pushButton, parent, label);
  }
  // A browser window with one tab whose page shows these buttons; returns the page.
  int tab(int pid, const std::string& url, const std::vector<std::string>& labels) {
    int p = page(window(pid), url);
    buttons(p, labels);
    return p;
  }
  // `count` plain elements under `parent`, in rows of 100.
  void filler(int parent, int count) {
    for (int row = 0; count > 0; ++row) {
      int holder = node(Role::panel, parent);
      --count;
      for (int i = 0; i < 100 && count > 0; ++i, --count)
        node(Role::panel, holder);
    }
  }
  Observation observe(std::optional<Session> tracking = std::nullopt) {
    std::promise<Observation> answer;
    detector.observe(tracking, [&](Observation o) { answer.set_value(std::move(o)); });
    return answer.get_future().get();
  }
  WindowScan classify(int root, Platform platform, Duration budget = seconds(1.5)) {
    return detector.classifyCallWindow(element(root), platform, clock.now() + budget);
  }
  AccessibilityElementRef element(int id) { return ScriptedAccessibility::elementOf(id); }
  static std::string id(const std::string& bundle, int pid, const std::string& code, int node) {
    return bundle + ":" + std::to_string(pid) + ":" + code + ":" + std::to_string(node);
  }

  std::vector<Workspace::RunningApplication> running;
  std::map<int, std::vector<int>> windows;
};

TEST(CallWindowTest, ButtonLabelsTellACallFromAJoinScreen) {
  struct Case {
    const char* name;
    Platform platform;
    std::vector<std::string> labels;
    WindowScan expected;
  } cases[] = {
      {"leave after join", Platform::meet, {"Join now", "  LEAVE CALL \n"}, {true, false, false}},
      {"leave with a key hint", Platform::meet, {"Leave call (Ctrl + D)"}, {true, false, false}},
      {"leave meeting", Platform::meet, {"Leave meeting"}, {true, false, false}},
      {"no near miss", Platform::meet, {"leave calls", "Leave call(x)"}, {false, false, false}},
      {"after the call", Platform::meet, {"Return to home screen"}, {false, true, false}},
      {"asking to join", Platform::meet, {"Ask to join"}, {false, true, false}},
      {"a zoom end", Platform::zoom, {"End"}, {true, false, false}},
      {"end for all is neither", Platform::zoom, {"End meeting for all"}, {false, false, false}},
      {"a zoom start screen", Platform::zoom, {"New meeting"}, {false, true, false}},
      {"a teams hang up", Platform::teams, {"Hang up (Ctrl+Shift+H)"}, {true, false, false}},
      {"a teams call back", Platform::teams, {"Call back"}, {false, true, false}},
      {"zoom's leave is not meet's", Platform::meet, {"Leave", "End"}, {false, false, false}},
      {"facetime knows no labels", Platform::facetime, {"Leave", "Join", "End call"}, {}},
  };
  for (const auto& c : cases) {
    DetectorScene scene;
    int root = scene.node(Role::frame, 0);
    int group = scene.node(Role::panel, root);
    scene.buttons(group, c.labels);
    scene.windows[1].push_back(root);
    scene.ax.setApplicationWindows(1, scene.windows[1]);
    EXPECT_EQ(scene.classify(root, c.platform), c.expected) << c.name;
  }
}

TEST(CallWindowTest, OnlyButtonsCountAndTheirDescriptionIsALabel) {
  DetectorScene scene;
  int root = scene.window(1);
  scene.node(Role::other, root, "Leave call"); // a text, not a control
  Node described;
  described.role = Role::pushButton;
  described.description = "Join now";
  scene.ax.addNode(described, root);
  EXPECT_EQ(scene.classify(root, Platform::meet), (WindowScan{false, true, false}));

  Node leave;
  leave.role = Role::pushButton;
  leave.name = "";
  leave.description = "Leave call";
  scene.ax.addNode(leave, root);
  EXPECT_EQ(scene.classify(root, Platform::meet), (WindowScan{true, false, false}));
}

TEST(CallWindowTest, TheClassificationStopsAt1500ElementsAnd150ChildrenEach) {
  {
    DetectorScene scene;
    int root = scene.window(1);
    scene.buttons(root, {"New meeting"});
    scene.filler(root, 1497); // 1,499 elements with the window and the button
    EXPECT_EQ(scene.classify(root, Platform::zoom), (WindowScan{false, true, false}));
    scene.node(Role::panel, root);
    scene.node(Role::panel, root); // 1,501: the last is never seen
    EXPECT_EQ(scene.classify(root, Platform::zoom), (WindowScan{false, true, true}));
  }
  {
    DetectorScene scene;
    int root = scene.window(1);
    for (int i = 0; i < 150; ++i)
      scene.node(Role::panel, root);
    scene.buttons(root, {"Leave"}); // the 151st child
    EXPECT_EQ(scene.classify(root, Platform::zoom), (WindowScan{false, false, false}));
  }
}

TEST(CallWindowTest, BothWalksStopAtTheDeadline) {
  DetectorScene scene;
  int win = scene.window(1);
  int p = scene.page(win, kMeetURL);
  for (int i = 0; i < 10; ++i)
    scene.node(Role::panel, p);
  scene.buttons(p, {"Leave call"});
  // Passed before the first visit: nothing read.
  EXPECT_EQ(scene.classify(win, Platform::meet, Duration::zero()),
            (WindowScan{false, false, true}));
  EXPECT_TRUE(scene.detector.urlElements(scene.element(win), scene.clock.now()).empty());
  EXPECT_EQ(scene.ax.readCount(), 0);
  // Each read takes 0.1 s: the button, 13th in the walk, is past a one-second budget.
  scene.ax.setReadLatency(&scene.clock, seconds(0.1));
  EXPECT_EQ(scene.classify(win, Platform::meet, seconds(1)), (WindowScan{false, false, true}));
  EXPECT_EQ(scene.classify(win, Platform::meet, seconds(5)), (WindowScan{true, false, false}));
}

TEST(CallWindowTest, TheAddressWalkTakesOuterPagesAndKeepsToItsBounds) {
  DetectorScene scene;
  int win = scene.window(1);
  int outer = scene.page(win, kMeetURL);
  scene.page(outer, kOtherMeetURL); // inside a page: never looked for
  int bar = scene.node(Role::toolBar, win);
  scene.page(bar, "https://meet.google.com/aaa-bbbb-ccc"); // the address bar's own
  // A chain of panels: the page at depth 9 is visited, the one at depth 10 never is.
  int chain = win;
  for (int depth = 1; depth <= 8; ++depth)
    chain = scene.node(Role::panel, chain);
  int deep = scene.page(chain, "https://zoom.us/j/123456789");
  int under = scene.node(Role::panel, chain);
  scene.page(under, "https://zoom.us/j/987654321");
  std::vector<int> ids;
  for (const auto& e :
       scene.detector.urlElements(scene.element(win), scene.clock.now() + seconds(1)))
    ids.push_back(ScriptedAccessibility::idOf(*e));
  EXPECT_EQ(ids, (std::vector<int>{outer, deep}));
}

TEST(CallWindowTest, TheAddressWalkVisits180ElementsAnd80ChildrenEach) {
  DetectorScene scene;
  int win = scene.window(1);
  std::vector<int> rows;
  for (int i = 0; i < 80; ++i)
    rows.push_back(scene.node(Role::other, win));
  scene.page(win, "https://zoom.us/j/111111111"); // the 81st child
  // Visits: the window, 80 rows, then the rows' children two by two.
  std::vector<int> expected;
  for (int i = 0; i < 80; ++i) {
    scene.node(Role::other, rows[i]);
    int p = scene.page(rows[i], "https://zoom.us/j/22222222" + std::to_string(i % 10));
    if (i < 49)
      expected.push_back(p); // the 49th row's page is visit 179, the 50th's would be 181
  }
  std::vector<int> ids;
  for (const auto& e :
       scene.detector.urlElements(scene.element(win), scene.clock.now() + seconds(1)))
    ids.push_back(ScriptedAccessibility::idOf(*e));
  EXPECT_EQ(ids, expected);
}

void PrintTo(const Observation& o, std::ostream* os) {
  *os << int(o.kind) << " " << o.session.id << " " << o.session.code << " " << o.endedID;
}

struct ScanCase {
  const char* name;
  // Builds the desktop; gives the tracking and the expected answer.
  std::function<std::pair<std::optional<Session>, Observation>(DetectorScene&)> build;
  int readsAtMost = -1; // -1: not checked
};

Session meetSession(int pid, int node, const char* code = "abc-defg-hij") {
  return {DetectorScene::id(kChrome, pid, code, node), std::string("meet/") + code};
}

TEST(MeetingObservationTest, ScansAnswerByPriorityAndTracking) {
  const ScanCase cases[] = {
      {"nothing running",
       [](DetectorScene& s) {
         s.run(9, "org.gnome.TextEditor");
         s.tab(9, kMeetURL, {"Leave call"});
         return std::pair{std::optional<Session>{}, Observation::unknown()};
       },
       0},
      {"a tracked process that exited ends without a window read",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         return std::pair{std::optional(meetSession(11, 5)),
                          Observation::ended(meetSession(11, 5).id)};
       },
       0},
      {"a pid reused by another application ends",
       [](DetectorScene& s) {
         s.run(10, "org.mozilla.firefox");
         s.tab(10, kMeetURL, {"Leave call"});
         return std::pair{std::optional(meetSession(10, 5)),
                          Observation::ended(meetSession(10, 5).id)};
       },
       0},
      {"a three-piece tracking scans and matches only itself",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int first = s.tab(10, kMeetURL, {"Leave call"});
         s.tab(10, kOtherMeetURL, {"Leave call"});
         Session odd{"com.google.Chrome:10:abc-defg-hij", "meet/abc-defg-hij"};
         return std::pair{std::optional(odd), Observation::active(meetSession(10, first))};
       }},
      {"two calls without tracking: the frontmost application's first",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.run(20, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         int second = s.tab(20, kOtherMeetURL, {"Leave call"});
         s.front(20);
         return std::pair{std::optional<Session>{},
                          Observation::active(meetSession(20, second, "xyz-wxyz-xyz"))};
       }},
      {"two calls tracking the second: the second",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         int second = s.tab(10, kOtherMeetURL, {"Leave call"});
         // Another element carries it now: a browser session matches by process and code.
         Session tracked = meetSession(10, 999, "xyz-wxyz-xyz");
         return std::pair{std::optional(tracked),
                          Observation::active(meetSession(10, second, "xyz-wxyz-xyz"))};
       }},
      {"the tracked tab back at its join screen ends, another call or not",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         int second = s.tab(10, kOtherMeetURL, {"Return to home screen"});
         Session tracked = meetSession(10, second, "xyz-wxyz-xyz");
         return std::pair{std::optional(tracked), Observation::ended(tracked.id)};
       }},
      {"a cut-short walk of the tracked join screen decides nothing",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int first = s.tab(10, kMeetURL, {"Leave call"});
         int second = s.tab(10, kOtherMeetURL, {"Rejoin"});
         s.filler(second, 1600);
         Session tracked = meetSession(10, second, "xyz-wxyz-xyz");
         return std::pair{std::optional(tracked), Observation::active(meetSession(10, first))};
       }},
      {"an untracked call outranks the tracked tab without controls",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int quiet = s.tab(10, kOtherMeetURL, {"Present now"});
         int call = s.tab(10, kMeetURL, {"Leave call"});
         Session tracked = meetSession(10, quiet, "xyz-wxyz-xyz");
         return std::pair{std::optional(tracked), Observation::active(meetSession(10, call))};
       }},
      {"the tracked tab replaces a seen one, never the other way",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {});
         int tracked = s.tab(10, kOtherMeetURL, {});
         s.tab(10, "https://meet.google.com/qqq-qqqq-qqq", {});
         Session session = meetSession(10, tracked, "xyz-wxyz-xyz");
         return std::pair{std::optional(session), Observation::seen(session)};
       }},
      {"without tracking the first meeting tab is seen and a join screen is lobby",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int first = s.tab(10, kMeetURL, {});
         s.tab(10, kOtherMeetURL, {});
         return std::pair{std::optional<Session>{}, Observation::seen(meetSession(10, first))};
       }},
      {"a join screen alone is lobby",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int join = s.tab(10, kMeetURL, {"Join now"});
         s.tab(10, "https://example.com/", {"Leave call"});
         return std::pair{std::optional<Session>{}, Observation::lobby(meetSession(10, join))};
       }},
      {"a Teams tab moving from join to web stays tracked",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         int teams = s.tab(10, "https://teams.microsoft.com/_#/calendarv2", {"Leave"});
         Session tracked{DetectorScene::id(kChrome, 10, "join", 3), "teams/join"};
         return std::pair{
             std::optional(tracked),
             Observation::active({DetectorScene::id(kChrome, 10, "web", teams), "teams/web"})};
       }},
      {"a Zoom tab with another number is not the tracked one",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         int other = s.tab(10, "https://zoom.us/j/222222222", {"Leave"});
         Session tracked{DetectorScene::id(kChrome, 10, "111111111", other), "zoom/111111111"};
         s.tab(10, "https://zoom.us/j/111111111", {"Join"});
         return std::pair{std::optional(tracked), Observation::ended(tracked.id)};
       }},
      {"a ninth window is never looked at",
       [](DetectorScene& s) {
         s.run(10, kChrome);
         for (int i = 0; i < 8; ++i)
           s.window(10);
         s.tab(10, kMeetURL, {"Leave call"});
         return std::pair{std::optional<Session>{}, Observation::unknown()};
       }},
      {"a Zoom window without controls counts for nothing",
       [](DetectorScene& s) {
         s.run(30, kZoomApp);
         s.buttons(s.window(30), {"Settings"});
         return std::pair{std::optional<Session>{}, Observation::unknown()};
       }},
      {"a Zoom window at its start screen is lobby",
       [](DetectorScene& s) {
         s.run(30, kZoomApp);
         int w = s.window(30);
         s.buttons(w, {"New meeting"});
         return std::pair{
             std::optional<Session>{},
             Observation::lobby({DetectorScene::id(kZoomApp, 30, "app", w), "zoom/app"})};
       }},
      {"a Zoom window in a call is active",
       [](DetectorScene& s) {
         s.run(30, kZoomApp);
         s.run(10, kChrome);
         s.tab(10, kMeetURL, {"Leave call"});
         int w = s.window(30);
         s.buttons(w, {"Leave"});
         s.front(30);
         return std::pair{
             std::optional<Session>{},
             Observation::active({DetectorScene::id(kZoomApp, 30, "app", w), "zoom/app"})};
       }},
  };
  for (const auto& c : cases) {
    DetectorScene scene;
    auto [tracking, expected] = c.build(scene);
    EXPECT_EQ(scene.observe(tracking), expected) << c.name;
    if (c.readsAtMost >= 0)
      EXPECT_LE(scene.ax.readCount(), c.readsAtMost) << c.name;
  }
}

TEST(MeetingObservationTest, TrackingMatchesBySameIdOrSameBrowserProcessAndCode) {
  auto tracking = [](const char* id) { return std::optional(Session{id, "meet/abc-defg-hij"}); };
  EXPECT_FALSE(GoogleAmbrelle::isTracked("a:1:abc-defg-hij:2", std::nullopt));
  EXPECT_TRUE(GoogleAmbrelle::isTracked("odd", tracking("odd")));
  EXPECT_TRUE(GoogleAmbrelle::isTracked("a:1:abc-defg-hij:2", tracking("a:1:abc-defg-hij:3")));
  EXPECT_FALSE(GoogleAmbrelle::isTracked("a:1:abc-defg-hij:2", tracking("a:2:abc-defg-hij:2")));
  EXPECT_FALSE(GoogleAmbrelle::isTracked("a:1:abc-defg-hij:2", tracking("b:1:abc-defg-hij:2")));
  EXPECT_TRUE(GoogleAmbrelle::isTracked("a:1:web:2", tracking("a:1:join:9")));
  EXPECT_FALSE(GoogleAmbrelle::isTracked("a:1:app:2", tracking("a:1:app:3")));
  EXPECT_TRUE(GoogleAmbrelle::isTracked("a:1:app:2", tracking("a:1:app:2")));
  EXPECT_FALSE(GoogleAmbrelle::isTracked("a:1::2", tracking("a:1:web:2")));
}

TEST(MeetingObservationTest, UntrustedFindsNothingAndAScanStopsAtItsBudget) {
  DetectorScene scene;
  scene.run(10, kChrome);
  scene.run(20, kChrome);
  scene.tab(10, kMeetURL, {"Join now"});
  int late = scene.tab(20, kOtherMeetURL, {"Leave call"});
  scene.ax.setTrusted(false);
  EXPECT_EQ(scene.observe(), Observation::unknown());
  scene.ax.setTrusted(true);
  // Slow reads (0.1 s each): the first browser's tab takes 1.3 s, the second browser's window
  // is listed but its walk starts past the 1.5 s.
  scene.ax.setReadLatency(&scene.clock, seconds(0.1));
  EXPECT_EQ(scene.observe(), Observation::lobby(meetSession(10, 2)));
  scene.ax.setReadLatency(nullptr, {});
  EXPECT_EQ(scene.observe(), Observation::active(meetSession(20, late, "xyz-wxyz-xyz")));
  EXPECT_EQ(scene.ax.requestTimeouts().back(), std::chrono::milliseconds(150));
}

} // namespace
} // namespace orv
