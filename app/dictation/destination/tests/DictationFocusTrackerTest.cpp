#include "app/dictation/destination/DictationFocusTracker.h"
#include "base/ManualClock.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using TrackerDecision = DictationFocusTracker::StyleDecision;
using TrackedApp = Workspace::Application;

const TrackedApp kSlack{"Slack", "com.tinyspeck.slackmacgap", 11};
const TrackedApp kMail{"Mail", "com.apple.mail", 12};
const TrackedApp kTerminal{"Terminal", "com.apple.Terminal", 13};
const TrackedApp kSketch{"Sketch", "com.bohemiancoding.sketch3", 14};
const TrackedApp kChrome{"Google Chrome", "com.google.Chrome", 15};
const TrackedApp kOwn{"Orvindle", ORV_BUNDLE_ID, 16};

class DictationFocusTrackerTest : public ::testing::Test {
public:
  void start(std::optional<TrackedApp> front) {
    workspace.setFrontmost(front);
    tracker.start([this](const std::optional<NoteSourceContext>& s) {
      changes.push_back(s ? s->appName + "@" + s->host.value_or("-") : "none");
    });
    clock.runPending();
  }
  void activate(const TrackedApp& app) {
    workspace.activate(app);
    clock.runPending();
  }
  TrackerDecision decision() {
    std::optional<TrackerDecision> result;
    tracker.styleDecision([&](TrackerDecision d) { result = d; });
    clock.runPending();
    EXPECT_TRUE(result);
    return result.value_or(TrackerDecision::ask("none"));
  }

  ManualClock clock;
  ScriptedWorkspace workspace;
  // Host answers wait for the test: the process identifier and the answer.
  std::vector<std::pair<int, std::function<void(std::optional<std::string>)>>> lookups;
  DictationFocusTracker tracker{
      {workspace, clock,
       [this](int pid, std::function<void(std::optional<std::string>)> done) {
         lookups.emplace_back(pid, std::move(done));
       },
       [](const NoteSourceContext& s) { return s.bundleIdentifier == "com.apple.Terminal"; }}};
  std::vector<std::string> changes;
};

NoteSourceContext trackedSource(const TrackedApp& app,
                                std::optional<std::string> host = std::nullopt) {
  return {*app.localizedName, app.bundleIdentifier, std::move(host)};
}

TEST_F(DictationFocusTrackerTest, TheDecisionFollowsWhereTheTakeWent) {
  struct Case {
    const char* name;
    std::optional<TrackedApp> front;
    std::vector<TrackedApp> then;
    TrackerDecision expected;
  };
  const Case cases[] = {
      {"one app with a kind",
       kSlack,
       {},
       TrackerDecision::confident(PocketType::text, trackedSource(kSlack))},
      {"a coding tool is never asked about",
       kSlack,
       {kTerminal},
       TrackerDecision::confident(PocketType::note, trackedSource(kTerminal))},
      {"two apps",
       kSlack,
       {kMail},
       TrackerDecision::ask("You moved between Slack and Mail while talking.")},
      {"three apps",
       kSlack,
       {kMail, kSketch},
       TrackerDecision::ask("You moved between Slack, Mail and Sketch while talking.")},
      {"back and forth names each once",
       kSlack,
       {kMail, kSlack},
       TrackerDecision::ask("You moved between Slack and Mail while talking.")},
      {"no kind", kSketch, {}, TrackerDecision::ask("There is no obvious style for Sketch.")},
      {"nothing in front",
       std::nullopt,
       {},
       TrackerDecision::ask("There is no obvious style for that window.")},
      {"our own window changes nothing",
       kSlack,
       {kOwn},
       TrackerDecision::confident(PocketType::text, trackedSource(kSlack))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.front);
    for (const TrackedApp& app : c.then)
      activate(app);
    EXPECT_EQ(decision(), c.expected);
  }
}

TEST_F(DictationFocusTrackerTest, AWindowOfThisProcessIsOurs) {
  start(kSlack);
  activate(TrackedApp{"orvindle", "orvindle.desktop",
                      DictationFocusTracker::currentProcessIdentifier()});
  EXPECT_EQ(tracker.visited().size(), 1u);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DictationFocusTrackerTest, ChangesAreToldOncePerApplication) {
  start(kSlack);
  activate(kSlack); // another window of the same application
  activate(kMail);
  activate(kSlack);
  EXPECT_EQ(changes, (std::vector<std::string>{"Slack@-", "Mail@-", "Slack@-"}));
  ASSERT_EQ(tracker.visited().size(), 2u);
  EXPECT_EQ(tracker.visited()[1].appName, "Mail");
}

TEST_F(DictationFocusTrackerTest, ABrowserTabGivesItsHost) {
  start(kChrome);
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].first, 15);
  lookups[0].second("WWW.Mail.Google.com");
  clock.runPending();
  EXPECT_EQ(changes.back(), "Google Chrome@mail.google.com");
  // The decision asks again; the refreshed answer comes from the lookup.
  std::optional<TrackerDecision> result;
  tracker.styleDecision([&](TrackerDecision d) { result = d; });
  ASSERT_EQ(lookups.size(), 2u);
  lookups[1].second("mail.google.com");
  clock.runPending();
  EXPECT_EQ(result, TrackerDecision::confident(PocketType::email,
                                               trackedSource(kChrome, "mail.google.com")));
}

TEST_F(DictationFocusTrackerTest, AHostForAnAppNoLongerInFrontIsDropped) {
  start(kChrome);
  activate(kSlack);
  lookups[0].second("example.org");
  clock.runPending();
  EXPECT_EQ(tracker.current(), trackedSource(kSlack));
  EXPECT_EQ(tracker.visited()[0].host, std::nullopt);
}

TEST_F(DictationFocusTrackerTest, ARefreshWithoutAHostClearsTheOneFoundEarlier) {
  start(kChrome);
  lookups[0].second("example.org");
  clock.runPending();
  std::optional<TrackerDecision> result;
  tracker.styleDecision([&](TrackerDecision d) { result = d; });
  lookups[1].second(std::nullopt);
  clock.runPending();
  EXPECT_EQ(changes.back(), "Google Chrome@-"); // told before the decision
  EXPECT_EQ(result, TrackerDecision::ask("There is no obvious style for Google Chrome."));
}

TEST_F(DictationFocusTrackerTest, StoppingEndsTheWatchAndKeepsWhatWasSeen) {
  start(kSlack);
  tracker.stop();
  tracker.stop();
  activate(kMail);
  EXPECT_EQ(tracker.visited().size(), 1u);
  start(kMail);
  EXPECT_EQ(tracker.visited().size(), 1u);
  EXPECT_EQ(tracker.visited()[0].appName, "Mail");
}

TEST(DictationFocusTrackerLifetime, ATrackerGoneWithoutStopIsNeverCalled) {
  ManualClock clock;
  ScriptedWorkspace workspace;
  std::vector<std::string> calls; // outlives the tracker
  {
    DictationFocusTracker tracker{{workspace, clock, {}, {}}};
    workspace.setFrontmost(kSlack);
    tracker.start([&calls](const std::optional<NoteSourceContext>& s) {
      calls.push_back(s ? s->appName : "none");
    });
    workspace.activate(kMail); // queued for the main thread
    ASSERT_EQ(clock.pendingTasks(), 1u);
  }
  EXPECT_EQ(clock.runPending(), 1); // the queued activation finds no tracker
  workspace.activate(kSketch);
  EXPECT_EQ(clock.pendingTasks(), 0u) << "the workspace still reports to a destroyed tracker";
  clock.runPending();
  EXPECT_EQ(calls, std::vector<std::string>{"Slack"});
}

TEST(DictationFocusTrackerDecision, EqualityComparesKindsAndSources) {
  EXPECT_EQ(TrackerDecision::ask("a"), TrackerDecision::ask("a"));
  EXPECT_NE(TrackerDecision::confident(PocketType::email, trackedSource(kChrome, "a.com")),
            TrackerDecision::confident(PocketType::email, trackedSource(kChrome, "b.com")));
}

} // namespace
} // namespace orv
