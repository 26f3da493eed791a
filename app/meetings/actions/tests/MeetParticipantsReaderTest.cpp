/*
 * Checks how the names in a Google Meet call are read from a browser's accessibility tree. Labels
 * of buttons are parsed into names with marks, the marked names are merged into a roster, and a
 * bounded walk over the browsers' windows supplies the labels. The first two steps are tested on
 * plain strings. The walk runs on a scripted tree, workspace and manual clock, so that depth,
 * element count, window order and elapsed time are exact. Browsers, windows and pages have to be
 * in place before the roster is read.
 */
#include "app/meetings/actions/MeetParticipantsReader.h"

#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Roster = MeetParticipantsReader::Roster;
using Label = MeetParticipantsReader::Label;
using Role = AccessibilityRole;

const char* const rosterMeetURL = "https://meet.google.com/abc-defg-hij";

} // namespace

// Readable failures.
void PrintTo(const MeetParticipantsReader::Label& l, std::ostream* os) {
  *os << l.name << (l.you ? " you" : "") << (l.strong ? " strong" : "");
}
// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the namespace of
// the argument's type, which is orv.
void PrintTo(const MeetParticipantsReader::Roster& r, std::ostream* os) {
  for (const auto& n : r.others)
    *os << n << ",";
  *os << " you=" << r.you.value_or("-") << " confident=";
  for (const auto& n : r.confident)
    *os << n << ",";
}

namespace {

// The marks are whether the label speaks of the user and whether it is strong evidence. "More
// options for" and "'s video" name a person strongly, while a bare "Pin", "Unpin" or "Mute" is
// weak because it also precedes controls.
TEST(MeetParticipantsReader, LabelsGiveNamesWithTheirMarks) {
  struct Case {
    const char* label;
    std::optional<Label> parsed;
  };
  // Trailing "(host)", "(presenting)" and "(You)" are taken off, several in a row if need be, but
  // "(co-host)" stays in the name. Five words still make a name and six do not.
  const Case cases[] = {
      {"More Options for Sam", Label{"Sam", false, true}},
      {"  more actions for Ana Lima\n", Label{"Ana Lima", false, true}},
      {"Pin video for Jo", Label{"Jo", false, true}},
      {"Kim Park's video", Label{"Kim Park", false, true}},
      {"Pin Sam", Label{"Sam", false, false}},
      {"Unpin Sam", Label{"Sam", false, false}},
      {"Mute Sam", Label{"Sam", false, false}},
      {"More options for Lee (You)", Label{"Lee", true, true}},
      {"More options for Dana (host)", Label{"Dana", false, true}},
      {"Pin Éva Ödön (presenting) (host)", Label{"Éva Ödön", false, false}},
      {"Pin Ann (co-host) (presenting)", Label{"Ann (co-host)", false, false}},
      // Controls, not people.
      {"Pin presentation", std::nullopt},
      {"Mute microphone", std::nullopt},
      {"More options for everyone", std::nullopt},
      {"Pin this tab", std::nullopt},
      {"Mute Sam's camera", std::nullopt},
      // Too many words, too long, no letter, nothing left, no pattern.
      {"Pin one two three four five six", std::nullopt},
      {"Pin one two three four five", Label{"one two three four five", false, false}},
      {("Pin " + std::string(61, 'a')).c_str(), std::nullopt},
      {"Pin 12345", std::nullopt},
      {"Leave call", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    EXPECT_EQ(MeetParticipantsReader::parseLabel(k.label), k.parsed);
  }
  // Sixty letters are still accepted as a name.
  EXPECT_TRUE(MeetParticipantsReader::parseLabel("Pin " + std::string(60, 'a')));
  EXPECT_FALSE(MeetParticipantsReader::parseLabel("More options for " + std::string(104, 'a')));
  // The sizes of the two word lists are pinned, so adding or dropping an entry means changing
  // these numbers too.
  EXPECT_EQ(MeetParticipantsReader::ignoredNames().size(), 53u);
  EXPECT_EQ(MeetParticipantsReader::ignoredLastWords().size(), 15u);
}

// Sam is confirmed by two different weak labels, while "Pin Ana" twice is one label and confirms
// nothing. BOB is strong and keeps its first spelling, with the later "Bob" and "bob" merged into
// it. Lee is the first marked as the user, so Max does not replace him and is not listed among the
// others either. Confident names are in lower case.
TEST(MeetParticipantsReader, TheRosterConfirmsStrongAndTwiceWeakNames) {
  const Roster roster = MeetParticipantsReader::buildRoster(
      {"Pin Sam", "Mute Sam", "Pin Ana", "Pin Ana", "more options for BOB", "Bob's video",
       "More options for Lee (you)", "Pin Lee (You)", "Pin Max (you)", "Mute bob",
       "Pin Dana (host)"});
  EXPECT_EQ(roster.others, (std::vector<std::string>{"Sam", "Ana", "BOB", "Dana"}));
  EXPECT_EQ(roster.you, "Lee");
  EXPECT_EQ(roster.confident, (std::set<std::string>{"sam", "bob"}));
}

// A browser window with a Meet page `depth` levels below it, `before` other elements ahead of
// the page in the breadth-first walk.
struct RosterTree {
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  ManualClock clock;

  // The window list is set as a whole each time, so the earlier windows of the process are kept in
  // the map and passed again, in the order they were added.
  int frame(int pid) {
    int id = accessibility.addNode({Role::frame, "Meet"});
    windows[pid].push_back(id);
    accessibility.setApplicationWindows(pid, windows[pid]);
    return id;
  }
  // The page carries its address in the DocURL attribute. Each label becomes a button without a
  // title, so the name can come from the label field alone.
  int page(int parent, const std::string& url, std::vector<std::string> labels) {
    ScriptedAccessibility::Node node{Role::documentWeb, "Meet"};
    node.documentAttributes["DocURL"] = url;
    int id = accessibility.addNode(node, parent);
    for (auto& label : labels)
      accessibility.addNode({Role::pushButton, std::nullopt, {}, {}, false, label}, id);
    return id;
  }
  // Nests the given number of panels and returns the innermost. With zero levels it returns the
  // parent itself.
  int chain(int parent, int levels) {
    for (int i = 0; i < levels; ++i)
      parent = accessibility.addNode({Role::panel}, parent);
    return parent;
  }
  // Replaces the whole list of running applications. The bundle identifier doubles as the
  // application's name.
  void browsers(std::vector<std::pair<int, std::string>> apps) {
    std::vector<Workspace::RunningApplication> running;
    for (auto& [pid, bundle] : apps)
      running.push_back({{bundle, bundle, pid}});
    workspace.setRunningApplications(running);
  }
  Roster read() { return MeetParticipantsReader::read({accessibility, workspace, clock}); }
  std::map<int, std::vector<int>> windows;
};

TEST(MeetParticipantsReader, TheWalkFindsTheCallPageWithinItsLimits) {
  struct Case {
    const char* name;
    // The branch panel is one level down, the chain adds depth - 1 panels and the page one more,
    // so a depth of 8 puts the page nine levels down, the deepest that is still read.
    int depth; // the page sits depth + 1 levels below the window
    int crowd; // elements ahead of its branch's: none, or 160 and this many beside it
    const char* url;
    bool found;
  };
  const Case cases[] = {
      {"near", 3, -1, rosterMeetURL, true},
      {"nine levels down", 8, -1, rosterMeetURL, true},
      {"ten levels down", 9, -1, rosterMeetURL, false},
      {"the 180th element", 1, 19, rosterMeetURL, true},
      {"the 181st element", 1, 20, rosterMeetURL, false},
      {"home page", 1, -1, "https://meet.google.com/", false},
      {"insecure address", 1, -1, "http://meet.google.com/abc-defg-hij", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RosterTree t;
    t.browsers({{10, "com.google.Chrome"}});
    int window = t.frame(10);
    // Breadth first, the window is element 1 and its 80 children end at 81. The 79 leaves of the
    // first panel end at 160, and then come the crowd and the page. A crowd of 19 makes the page
    // element 180, and 20 makes it 181, one too many.
    if (k.crowd >= 0) { // 78 leaves and a panel of 79 leaves come first; 80 children at most
      for (int i = 0; i < 78; ++i)
        t.accessibility.addNode({Role::section}, window);
      int first = t.accessibility.addNode({Role::panel}, window);
      for (int i = 0; i < 79; ++i)
        t.accessibility.addNode({Role::section}, first);
    }
    int branch = t.accessibility.addNode({Role::panel}, window);
    for (int i = 0; i < k.crowd; ++i)
      t.accessibility.addNode({Role::section}, branch);
    t.page(t.chain(branch, k.depth - 1), k.url, {"Pin Sam", "More options for Ana"});
    Roster expected;
    // Sam has a single weak label and so is listed without being confident, while Ana's label is
    // strong.
    if (k.found)
      expected = {{"Sam", "Ana"}, std::nullopt, {"ana"}};
    EXPECT_EQ(t.read(), expected);
    // The request timeout is set exactly once per read, whether or not a call is found.
    EXPECT_EQ(t.accessibility.requestTimeouts(),
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(150)});
  }
}

TEST(MeetParticipantsReader, EmptyWindowsAndBrowsersAreSkippedTheFrontBrowserFirst) {
  RosterTree t;
  t.browsers({{10, "org.mozilla.firefox"}, {20, "com.google.Chrome"}, {30, "org.gnome.gedit"}});
  // Chrome is listed after Firefox but comes first because it is in front. The editor is no
  // browser and is left out.
  t.workspace.setFrontmost(Workspace::Application{"Chrome", "com.google.Chrome", 20});
  EXPECT_EQ(MeetParticipantsReader::browserProcessIDs(t.workspace), (std::vector<int>{20, 10}));
  // Chrome's first window shows a call with nobody named; its second has Ana; Firefox has Bo.
  t.page(t.frame(20), rosterMeetURL, {"Leave call"});
  t.page(t.frame(20), rosterMeetURL, {"Pin Ana"});
  t.page(t.frame(10), rosterMeetURL, {"Pin Bo"});
  // A call page without names does not end the search, but the first one with a name does, so Bo
  // is not merged in.
  EXPECT_EQ(t.read(), (Roster{{"Ana"}, std::nullopt, {}}));
  // Past the first eight windows nothing is read.
  RosterTree late;
  late.browsers({{10, "com.google.Chrome"}});
  for (int i = 0; i < 8; ++i)
    late.frame(10);
  late.page(late.frame(10), rosterMeetURL, {"Pin Ana"});
  EXPECT_EQ(late.read(), Roster{});
}

TEST(MeetParticipantsReader, NoTrustNoCallAndTheBudgetEndsTheWalk) {
  RosterTree t;
  t.browsers({{10, "com.google.Chrome"}});
  t.page(t.frame(10), rosterMeetURL, {"Pin Ana"});
  t.accessibility.setTrusted(false);
  EXPECT_EQ(t.read(), Roster{});
  // Without permission the reader gives up before touching a single element.
  EXPECT_EQ(t.accessibility.readCount(), 0);
  t.accessibility.setTrusted(true);
  // Each read takes 0.1 s: the page is found, but the budget runs out among its labels.
  RosterTree slow;
  slow.browsers({{10, "com.google.Chrome"}});
  std::vector<std::string> labels;
  for (int i = 0; i < 40; ++i)
    labels.push_back("Pin Person " + std::string(1, char('A' + i % 26)) + std::to_string(i));
  slow.page(slow.frame(10), rosterMeetURL, labels);
  // Each read moves the manual clock on by 0.1 s. Forty labels would take at least four seconds,
  // so the walk has to stop early.
  slow.accessibility.setReadLatency(&slow.clock, seconds(0.1));
  const TimePoint started = slow.clock.now();
  const Roster roster = slow.read();
  EXPECT_LT(toSeconds(slow.clock.now() - started), 1.5);
  // The names gathered before the time ran out are kept and returned.
  EXPECT_FALSE(roster.others.empty());
  EXPECT_LT(roster.others.size(), 10u);
}

} // namespace
} // namespace orv
