// The "--tab-probe" report on doubles: the 3 s wait on the manual clock, the lines about the
// front application, and the sample table's columns.
#include "app/state/TabProbe.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace orv {
namespace {

std::vector<std::string> reportLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

struct TabProbeRig {
  ManualClock clock;
  ScriptedWorkspace workspace;
  ScriptedAccessibility accessibility;
  // No detector service to reach: the trust read answers false at once, the others time out,
  // all on the manual clock.
  GoogleMeetDetectionClient detector{GoogleMeetDetectionClient::Configuration{
                                         "com.orvindle.tests.NoDetector", "/nonexistent/ambrelle",
                                         IpcPeerCheck({"/nonexistent/ambrelle"})},
                                     clock, clock};
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  std::ostringstream out;
  std::vector<std::optional<std::string>> iconHosts;
  std::vector<int> statuses;

  void start() {
    TabProbe::runTabProbe({clock, clock, workspace, accessibility, detector, *settings, out,
                           [this](const std::optional<std::string>& host) {
                             iconHosts.push_back(host);
                             return host == "github.com";
                           }},
                          [this](int status) { statuses.push_back(status); });
  }
  // Runs the probe to its end: the detector's failed connections are found on their own
  // threads, so this also waits a little in real time while the clock moves on.
  void finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (statuses.empty() && std::chrono::steady_clock::now() < deadline) {
      clock.runPending();
      if (!statuses.empty())
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      clock.advanceSeconds(0.1);
    }
  }
  // The lines before the sample table.
  std::vector<std::string> head() const {
    auto lines = reportLines(out.str());
    auto blank = std::find(lines.begin(), lines.end(), "");
    return {lines.begin(), blank};
  }
};

} // namespace

TEST(TabProbe, WaitsThreeSecondsThenReportsNoFrontApplicationAndTheTable) {
  TabProbeRig rig;
  rig.accessibility.setTrusted(false);
  rig.start();
  rig.clock.advanceSeconds(2.9);
  EXPECT_EQ(rig.out.str(), "");
  rig.clock.advanceSeconds(0.1);
  rig.finish();
  EXPECT_EQ(rig.statuses, std::vector<int>{0});
  EXPECT_EQ(rig.head(), (std::vector<std::string>{
                            "app sees AXIsProcessTrusted: false  (meaningless in a sandboxed app)",
                            "HELPER is trusted: false  <- this is the one that matters",
                            "frontmost: nil [nil]", "recognised as a browser: false"}));
  auto lines = reportLines(rig.out.str());
  ASSERT_EQ(lines.size(), 4u + 3u + TabProbe::sampleHosts().size());
  EXPECT_EQ(lines[5], "host                     pocket    guide");
  EXPECT_EQ(lines[6], std::string(50, '-'));
  for (size_t i = 0; i < TabProbe::sampleHosts().size(); ++i)
    EXPECT_EQ(lines[7 + i], TabProbe::siteRow(TabProbe::sampleHosts()[i], *rig.settings));
  EXPECT_TRUE(rig.iconHosts.empty());
}

TEST(TabProbe, ABrowserInFrontIsReadInsideTheAppAndThroughTheHelper) {
  TabProbeRig rig;
  rig.workspace.setFrontmost(Workspace::Application{"Google Chrome", "com.google.Chrome", 42});
  int window = rig.accessibility.addNode({AccessibilityRole::frame, "Repo - Google Chrome"});
  rig.accessibility.addNode(
      {AccessibilityRole::documentWeb, "Repo", {{"DocURL", "https://WWW.GitHub.com/org/repo"}}},
      window);
  rig.accessibility.setFocusedWindow(42, window);
  rig.start();
  rig.clock.advanceSeconds(3);
  rig.finish();
  ASSERT_EQ(rig.statuses, std::vector<int>{0});
  const auto head = rig.head();
  ASSERT_GE(head.size(), 12u); // the instructions may take several lines
  EXPECT_EQ(head[0], "app sees AXIsProcessTrusted: true  (meaningless in a sandboxed app)");
  EXPECT_EQ(head[2], "frontmost: Google Chrome [com.google.Chrome]");
  EXPECT_EQ(head[3], "recognised as a browser: true");
  EXPECT_EQ(head[4], "read from inside the app: https://WWW.GitHub.com/org/repo");
  // No detector service can be reached here: nothing, once the call has timed out.
  EXPECT_EQ(head[5].rfind("read through the helper: nil  (", 0), 0u) << head[5];
  EXPECT_EQ(head[6], "normalised host: nil");
  EXPECT_EQ(head[7], "site icon: NOT FOUND");
  EXPECT_EQ(rig.iconHosts, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_EQ(head[9], "style key: com.google.Chrome");
  EXPECT_EQ(head[10], "writing_style sent:");
}

// The line read inside the app prints the whole address the focused window shows, never only
// its host; a window whose title alone names a site has no address to print.
TEST(TabProbe, ReadFromInsideTheAppPrintsTheFocusedAddressOrNil) {
  struct Case {
    const char* name;
    std::optional<std::string> title;  // the focused window's title; none: no focused window
    std::optional<std::string> docURL; // the web area's address; none: no web area
    std::string expected;
  } cases[] = {
      {"address of the page", "Inbox - Gmail", "https://mail.google.com/mail/u/0/#inbox",
       "read from inside the app: https://mail.google.com/mail/u/0/#inbox"},
      {"address with query", "Search", "https://www.youtube.com/results?search_query=qt",
       "read from inside the app: https://www.youtube.com/results?search_query=qt"},
      {"title names a host only", "github.com - Google Chrome", std::nullopt,
       "read from inside the app: nil"},
      {"address without a host", "Blank", "about:blank", "read from inside the app: nil"},
      {"no focused window", std::nullopt, std::nullopt, "read from inside the app: nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TabProbeRig rig;
    rig.workspace.setFrontmost(Workspace::Application{"Google Chrome", "com.google.Chrome", 42});
    if (c.title) {
      int window = rig.accessibility.addNode({AccessibilityRole::frame, *c.title});
      if (c.docURL)
        rig.accessibility.addNode({AccessibilityRole::documentWeb, "Page", {{"DocURL", *c.docURL}}},
                                  window);
      rig.accessibility.setFocusedWindow(42, window);
    }
    rig.start();
    rig.clock.advanceSeconds(3);
    rig.finish();
    ASSERT_EQ(rig.statuses, std::vector<int>{0});
    const auto head = rig.head();
    ASSERT_GE(head.size(), 5u);
    EXPECT_EQ(head[4], c.expected);
  }
}

TEST(TabProbe, AFrontApplicationWithoutIdentifierIsNoBrowser) {
  TabProbeRig rig;
  rig.workspace.setFrontmost(Workspace::Application{"Text Editor", std::nullopt, 7});
  rig.start();
  rig.clock.advanceSeconds(3);
  rig.finish();
  const auto head = rig.head();
  ASSERT_GE(head.size(), 10u);
  EXPECT_EQ(head[2], "frontmost: Text Editor [nil]");
  EXPECT_EQ(head[3], "recognised as a browser: false");
  EXPECT_EQ(head[4], "read from inside the app: nil");
  EXPECT_EQ(head[9], "style key: ");
  EXPECT_EQ(rig.statuses, std::vector<int>{0});
}

TEST(TabProbe, SiteRowsPadTheirColumnsAndKeyTheGuideByTheLowerCasedHost) {
  auto settings = test::freshSettings();
  struct Row {
    std::string host;
    std::string expectedStart; // host and pocket columns
    std::string guide;         // the guide column: "NO GUIDE" or the start of a guide
  } rows[] = {
      {"github.com", "github.com               note      ",
       "Write a clear issue, comment or commi"},
      {"WWW.GitHub.com", "WWW.GitHub.com           note      ", "Write a clear issue, comment"},
      {"a-very-long-host.example.org", "a-very-long-host.example.orgnil       ", "NO GUIDE"},
      {"exactly25characters.co.uk", "exactly25characters.co.uknil       ", "NO GUIDE"},
      {"mail.google.com", "mail.google.com          email     ", "Use clear, natural email prose."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.host);
    const std::string row = TabProbe::siteRow(r.host, *settings);
    ASSERT_EQ(row.substr(0, r.expectedStart.size()), r.expectedStart);
    const std::string guide = row.substr(r.expectedStart.size());
    EXPECT_EQ(guide.substr(0, r.guide.size()), r.guide);
    EXPECT_LE(guide.size(), 40u);
  }
}

} // namespace orv
