// The walk of a browser's focused window on a scripted tree, with reads that take time on a
// manual clock.
#include "platform/accessibility/FocusedBrowserHost.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Role = AccessibilityRole;
using Node = ScriptedAccessibility::Node;
constexpr int kBrowser = 4242;

// A browser's tree built by a test.
struct BrowserTree {
  int window(const std::string& title) {
    const int id = tree.addNode({Role::frame, title, {}, {}});
    tree.setFocusedWindow(kBrowser, id);
    return id;
  }
  int node(int parent, Role role = Role::panel) {
    return tree.addNode({role, std::nullopt, {}, {}}, parent);
  }
  int webArea(int parent, const std::string& url) {
    return tree.addNode({Role::documentWeb, std::nullopt, {{"DocURL", url}}, {}}, parent);
  }
  // A line of `count` panels below `parent`; the last one.
  int panels(int parent, int count) {
    for (int i = 0; i < count; ++i)
      parent = node(parent);
    return parent;
  }
  ScriptedAccessibility tree;
};

class FocusedBrowserHostTest : public ::testing::Test, public BrowserTree {
protected:
  FocusedBrowserAddress read() { return FocusedBrowserAddress::read(tree, clock, kBrowser); }
  ManualClock clock;
};

TEST_F(FocusedBrowserHostTest, TheAddressOfTheFirstElementWithAHostWinsOverTheTitle) {
  const int w = window("Inbox - Gmail - Google Chrome");
  const int toolbar = tree.addNode({Role::toolBar, std::nullopt, {}, {}}, w);
  webArea(toolbar, "https://bookmark.example.org/"); // under a toolbar: never read
  const int content = panels(w, 2);
  webArea(content, "about:blank"); // no host: the walk goes on
  webArea(content, "https://WWW.GitHub.com/acme/app/pull/12");
  webArea(content, "https://later.example.org/");

  const FocusedBrowserAddress address = read();
  EXPECT_EQ(address.host, "WWW.GitHub.com"); // as the address writes it
  EXPECT_EQ(address.url, "https://WWW.GitHub.com/acme/app/pull/12");
  EXPECT_EQ(focusedBrowserURL(kBrowser, tree, clock), "https://WWW.GitHub.com/acme/app/pull/12");
  // Every request of the walk had the browser's short time-out, given back afterwards.
  const std::vector<std::chrono::milliseconds> twoWalks(2, std::chrono::milliseconds(120));
  EXPECT_EQ(tree.requestTimeouts(), twoWalks);
  EXPECT_EQ(tree.requestTimeout(), std::nullopt);
}

TEST_F(FocusedBrowserHostTest, TheWalksLimitsAndItsWayToTheTitle) {
  struct Case {
    const char* name;
    std::function<void(BrowserTree&)> build;
    std::optional<std::string> host;
    bool fromAddress; // else from the title, or nothing
  } cases[] = {
      {"only a toolbar or a menu bar holds an address",
       [](BrowserTree& t) {
         const int w = t.window("Weekly sync | Notion");
         t.webArea(t.panels(t.node(w, Role::toolBar), 1), "https://x.com/");
         t.webArea(t.node(w, Role::menuBar), "https://x.com/");
       },
       "notion.so", false},
      {"a blank page",
       [](BrowserTree& t) { t.webArea(t.window("New Tab - Google Chrome"), "about:blank"); },
       std::nullopt, false},
      {"an element that cannot be read",
       [](BrowserTree& t) {
         Node broken{Role::documentWeb, std::nullopt, {{"DocURL", "https://a.example/"}}, {}};
         broken.unreadable = true;
         t.tree.addNode(broken, t.window("Standup - Slack"));
       },
       "app.slack.com", false},
      {"a web area at visit 61",
       [](BrowserTree& t) { t.webArea(t.panels(t.window("Gmail"), 59), "https://example.org/"); },
       "mail.google.com", false},
      {"a web area at visit 60",
       [](BrowserTree& t) { t.webArea(t.panels(t.window("Gmail"), 58), "https://example.org/"); },
       "example.org", true},
      {"a web area as the 41st child",
       [](BrowserTree& t) {
         const int w = t.window("GitHub");
         for (int i = 0; i < 40; ++i)
           t.node(w, Role::other);
         t.webArea(w, "https://example.org/");
       },
       "github.com", false},
      {"a web area as the 40th child",
       [](BrowserTree& t) {
         const int w = t.window("GitHub");
         for (int i = 0; i < 39; ++i)
           t.node(w, Role::other);
         t.webArea(w, "https://example.org/");
       },
       "example.org", true},
      {"an untitled window", [](BrowserTree& t) { t.node(t.window(""), Role::section); },
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    BrowserTree browser;
    c.build(browser);
    const FocusedBrowserAddress address =
        FocusedBrowserAddress::read(browser.tree, clock, kBrowser);
    EXPECT_EQ(address.host, c.host) << c.name;
    EXPECT_EQ(address.url.has_value(), c.fromAddress) << c.name;
  }
}

TEST_F(FocusedBrowserHostTest, ASlowBrowserGivesNothingOnceTheBudgetIsSpent) {
  // Three reads a visit (role, address, children) at 30 ms each: the fourth visit starts at
  // 270 ms, past the 250 ms budget, and the matching title is not read.
  const int w = window("Inbox - Gmail");
  webArea(panels(w, 5), "https://example.org/");
  tree.setReadLatency(&clock, std::chrono::milliseconds(30));
  const TimePoint start = clock.now();
  EXPECT_EQ(read().host, std::nullopt);
  EXPECT_EQ(clock.now() - start, std::chrono::milliseconds(30 + 3 * 90));

  // Fast enough, the same walk runs out of elements and goes to the title.
  tree.setReadLatency(&clock, std::chrono::milliseconds(10));
  tree.node(w).children.clear();
  node(w);
  EXPECT_EQ(read().host, "mail.google.com");
}

TEST_F(FocusedBrowserHostTest, NoTrustOrNoFocusedWindowGivesNothing) {
  webArea(window("Gmail"), "https://example.org/");
  tree.setTrusted(false);
  EXPECT_EQ(read().host, std::nullopt);
  EXPECT_EQ(tree.readCount(), 0);
  tree.setTrusted(true);
  EXPECT_EQ(FocusedBrowserAddress::read(tree, clock, kBrowser + 1).host, std::nullopt);
  tree.setFocusedWindow(kBrowser, std::nullopt);
  EXPECT_EQ(read().host, std::nullopt);
}

} // namespace
} // namespace orv
