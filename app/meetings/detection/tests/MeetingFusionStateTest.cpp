#include "app/meetings/detection/MeetingFusionState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

using Signal = MeetingFusionState::AXSignal;
using EffectKind = MeetingFusionState::Effect::Kind;
using Platform = GoogleAmbrelleBase::Platform;

const MicCapture zoomOnMic{42, "us.zoom.xos", MicRole::meetingApp(Platform::zoom)};
const MicCapture teamsOnMic{51, "com.microsoft.teams2", MicRole::meetingApp(Platform::teams)};
const MicCapture chromeOnMic{7, "com.google.Chrome", MicRole::browser()};

const std::string meetID = "com.google.Chrome:7:meet/abc-defg-hij:1";
const std::string meetCode = "meet/abc-defg-hij";
const std::string zoomWindowID = "us.zoom.xos:42:zoom/app:9";

const std::string zoomStart = "start platform=zoom app=us.zoom.xos via=native-app";
const std::string zoomVeto = "veto platform=zoom app=us.zoom.xos reason=pre-join";
const std::string zoomEnd = "end platform=zoom app=us.zoom.xos reason=input-off";
const std::string meetConfirming = "confirming platform=meet app=com.google.Chrome window=5s";
const std::string meetStart = "start platform=meet app=com.google.Chrome via=browser-mic";

// One step of a timeline: the evidence, then the effect and the trace lines it must give.
struct FusionStep {
  double now;
  std::vector<MicCapture> captures;
  Signal signal = Signal::unknown();
  EffectKind effect = EffectKind::none;
  std::vector<std::string> lines = {};
  bool recording = false;
  bool trusted = true;
};

// Runs the steps in order; returns the last effect.
MeetingFusionState::Effect runTimeline(MeetingFusionState& state,
                                       const std::vector<FusionStep>& steps) {
  MeetingFusionState::Effect effect;
  for (const auto& s : steps) {
    SCOPED_TRACE("step at " + std::to_string(s.now));
    effect = state.step({s.captures, s.signal, s.trusted, s.recording, s.now});
    EXPECT_EQ(effect.kind, s.effect);
    std::vector<std::string> lines;
    for (const auto& decision : state.drainDecisions())
      lines.push_back(decision.traceText());
    EXPECT_EQ(lines, s.lines);
  }
  return effect;
}

MeetingFusionState coordinatorState() {
  return MeetingFusionState(8, 120);
}

TEST(MeetingFusionState, IdentifiersKeysAndKeyBundles) {
  EXPECT_EQ(MeetingFusionState::micSessionID(42, "us.zoom.xos", 100.5), "mic:us.zoom.xos:42:101");
  EXPECT_EQ(MeetingFusionState::micSessionID(-1, "us.zoom.xos", 2.4), "mic:us.zoom.xos:-1:2");
  EXPECT_EQ(MeetingFusionState::micSessionID(3, "b", -2.5), "mic:b:3:-3");

  EXPECT_EQ(MeetingFusionState::sessionBundle(meetID), "com.google.Chrome");
  EXPECT_EQ(MeetingFusionState::sessionBundle("::us.zoom.xos:1"), "us.zoom.xos");
  EXPECT_EQ(MeetingFusionState::sessionBundle("mic:us.zoom.xos:1:2"), std::nullopt);
  EXPECT_EQ(MeetingFusionState::sessionBundle(":::"), std::nullopt);

  EXPECT_EQ(MeetingFusionState::makeMeetingKey("us.zoom.xos", "zoom/app"), "app|us.zoom.xos");
  EXPECT_EQ(MeetingFusionState::makeMeetingKey("b", "teams/join"), "web|b|teams");
  EXPECT_EQ(MeetingFusionState::makeMeetingKey("b", meetCode), "web|b|" + meetCode);
  EXPECT_EQ(MeetingFusionState::makeMeetingKey("b", "meet/nope"), "web|b|meet/nope");

  EXPECT_EQ(MeetingFusionState::keyBundle("veto|app|us.zoom.xos"), "us.zoom.xos");
  EXPECT_EQ(MeetingFusionState::keyBundle("confirm|web|b|meet/x"), "b");
  EXPECT_EQ(MeetingFusionState::keyBundle("veto||web"), "");
  EXPECT_EQ(MeetingFusionState::keyBundle("nothing|here"), "");
}

TEST(MeetingFusionState, ANativeApplicationOnTheMicrophoneStartsAtOnce) {
  auto state = coordinatorState();
  auto effect =
      runTimeline(state, {{100.4, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}}});
  MeetingFusionState::Live expected{"mic:us.zoom.xos:42:100", "zoom/app", "us.zoom.xos",
                                    MeetingFusionState::Confirmation::nativeApp, "app|us.zoom.xos"};
  EXPECT_EQ(effect.live, expected);
  EXPECT_EQ(state.live, expected);
  EXPECT_EQ(state.liveDocumentID, std::nullopt);
}

TEST(MeetingFusionState, APreJoinScreenHoldsANativeStartUntilOneOfThreeReleases) {
  const auto lobby = Signal::lobby(zoomWindowID, "zoom/app");
  const auto inCall = Signal::live(zoomWindowID, "zoom/app");
  // The lobby was last reported at 7 while Zoom has held the microphone since 0.
  std::vector<FusionStep> prelude;
  prelude.push_back({0, {zoomOnMic}, lobby, EffectKind::none, {zoomVeto}});
  for (double t = 1; t <= 7; ++t)
    prelude.push_back({t, {zoomOnMic}, lobby});
  prelude.push_back({10, {zoomOnMic}}); // 3 s after the lobby, 10 s on the microphone

  struct Release {
    const char* name;
    std::vector<FusionStep> steps;
  } releases[] = {
      {"the lobby grows older than 5 s",
       {{12, {zoomOnMic}}, {12.5, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}}}},
      {"a leave control is seen after the lobby",
       {{11, {zoomOnMic}, inCall, EffectKind::startRecording, {zoomStart}}}},
  };
  for (const auto& release : releases) {
    SCOPED_TRACE(release.name);
    auto state = coordinatorState();
    runTimeline(state, prelude);
    runTimeline(state, release.steps);
  }

  SCOPED_TRACE("the microphone has been held for 60 s");
  auto state = coordinatorState();
  runTimeline(state, {{0, {zoomOnMic}, lobby, EffectKind::none, {zoomVeto}},
                      {30, {zoomOnMic}, lobby},
                      {59.9, {zoomOnMic}, lobby},
                      {60, {zoomOnMic}, lobby, EffectKind::startRecording, {zoomStart}}});

  SCOPED_TRACE("a wait is reported again after the application let go of the microphone");
  auto again = coordinatorState();
  runTimeline(again, {{0, {zoomOnMic}, lobby, EffectKind::none, {zoomVeto}},
                      {1, {}, lobby},
                      {2, {zoomOnMic}, lobby, EffectKind::none, {zoomVeto}}});
}

TEST(MeetingFusionState, ABrowserNeedsFiveSecondsOfMicrophoneAndSighting) {
  auto state = coordinatorState();
  auto page = Signal::seen(meetID, meetCode);
  auto effect =
      runTimeline(state, {{0, {chromeOnMic}, page, EffectKind::none, {meetConfirming}},
                          {2, {chromeOnMic}, page},
                          {4.9, {chromeOnMic}},
                          {5, {chromeOnMic}, {}, EffectKind::startRecording, {meetStart}}});
  EXPECT_EQ(effect.live->sessionID, meetID);
  EXPECT_EQ(effect.live->meetingKey, "web|com.google.Chrome|" + meetCode);
  EXPECT_EQ(state.liveDocumentID, meetID);

  SCOPED_TRACE("the later of the microphone start and the first sighting counts");
  auto later = coordinatorState();
  runTimeline(later, {{0, {}, page},
                      {3, {chromeOnMic}, {}, EffectKind::none, {meetConfirming}},
                      {7.9, {chromeOnMic}},
                      {8, {chromeOnMic}, {}, EffectKind::startRecording, {meetStart}}});

  SCOPED_TRACE("a sighting older than its lifetime is no candidate");
  auto stale = coordinatorState();
  runTimeline(stale, {{0, {}, page}, {121, {chromeOnMic}}, {130, {chromeOnMic}}});

  SCOPED_TRACE("a code that does not parse is a page of no platform");
  auto odd = coordinatorState();
  runTimeline(odd, {{0,
                     {chromeOnMic},
                     Signal::seen("com.google.Chrome:7:x", "bogus"),
                     EffectKind::none,
                     {"confirming platform=- app=com.google.Chrome window=5s"}}});
}

TEST(MeetingFusionState, ALeaveControlSeenLatelyStartsABrowserOnItsFirstStepOnTheMicrophone) {
  auto state = coordinatorState();
  // While a bound recording runs nothing is looked for; the sighting keeps its leave control.
  state.recordingBound = true;
  runTimeline(state, {{0, {}, Signal::live(meetID, meetCode), EffectKind::none, {}, true}});
  runTimeline(state, {{90, {chromeOnMic}, {}, EffectKind::startRecording, {meetStart}}});
}

TEST(MeetingFusionState, TeamsCallsInOneBrowserShareOneKey) {
  const std::string first = "com.google.Chrome:7:teams/web:1";
  const std::string second = "com.google.Chrome:7:teams/join:2";
  auto state = coordinatorState();
  runTimeline(state, {{0,
                       {chromeOnMic},
                       Signal::seen(first, "teams/web"),
                       EffectKind::none,
                       {"confirming platform=teams app=com.google.Chrome window=5s"}},
                      {5,
                       {chromeOnMic},
                       {},
                       EffectKind::startRecording,
                       {"start platform=teams app=com.google.Chrome via=browser-mic"}},
                      {6,
                       {chromeOnMic},
                       Signal::seen(second, "teams/join"),
                       EffectKind::none,
                       {"rebind platform=teams app=com.google.Chrome to=document"}}});
  EXPECT_EQ(state.live->meetingKey, "web|com.google.Chrome|teams");
  EXPECT_EQ(state.liveDocumentID, second);

  SCOPED_TRACE("the bound document's end ends the meeting");
  auto effect =
      runTimeline(state, {{7,
                           {chromeOnMic},
                           Signal::ended(second),
                           EffectKind::ended,
                           {"end platform=teams app=com.google.Chrome reason=call-ended"}}});
  EXPECT_EQ(effect.sessionID, first);
  EXPECT_FALSE(state.live);
  EXPECT_TRUE(state.sightings.empty());
}

TEST(MeetingFusionState, ALeaveControlMeetingRebindsToTheMicrophoneAndThenEndsByIt) {
  auto state = coordinatorState();
  auto effect =
      runTimeline(state, {{0,
                           {},
                           Signal::live(meetID, meetCode),
                           EffectKind::startRecording,
                           {"start platform=meet app=com.google.Chrome via=leave-control"}},
                          {10,
                           {chromeOnMic},
                           {},
                           EffectKind::none,
                           {"rebind platform=meet app=com.google.Chrome to=mic"}},
                          {20, {}},
                          {27.9, {}},
                          {28,
                           {},
                           {},
                           EffectKind::ended,
                           {"end platform=meet app=com.google.Chrome reason=input-off"}}});
  EXPECT_EQ(effect.sessionID, meetID);

  SCOPED_TRACE("without the microphone it ends after 300 s unseen");
  auto unseen = coordinatorState();
  runTimeline(unseen, {{0,
                        {},
                        Signal::live(meetID, meetCode),
                        EffectKind::startRecording,
                        {"start platform=meet app=com.google.Chrome via=leave-control"}},
                       {200, {}, Signal::seen(meetID, meetCode)},
                       {499, {}},
                       {500,
                        {},
                        {},
                        EffectKind::ended,
                        {"end platform=meet app=com.google.Chrome reason=unsighted"}}});

  SCOPED_TRACE("a clock that runs backwards ends it too");
  auto backwards = coordinatorState();
  runTimeline(backwards, {{50,
                           {},
                           Signal::live(meetID, meetCode),
                           EffectKind::startRecording,
                           {"start platform=meet app=com.google.Chrome via=leave-control"}},
                          {40,
                           {},
                           {},
                           EffectKind::ended,
                           {"end platform=meet app=com.google.Chrome reason=unsighted"}}});
}

TEST(MeetingFusionState, ANativeMeetingEndsEightSecondsAfterTheMicrophoneIsReleased) {
  auto state = coordinatorState();
  auto effect = runTimeline(state, {{0, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}},
                                    {10, {}},
                                    {15, {zoomOnMic}}, // back in time: the countdown stops
                                    {16, {}},
                                    {23.9, {}},
                                    {24, {}, {}, EffectKind::ended, {zoomEnd}}});
  EXPECT_EQ(effect.sessionID, "mic:us.zoom.xos:42:0");
  EXPECT_TRUE(state.suppressed.empty());

  SCOPED_TRACE("its key is free again: the next call is offered");
  effect = runTimeline(state, {{30, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}}});
  EXPECT_EQ(effect.live->sessionID, "mic:us.zoom.xos:42:30");
}

TEST(MeetingFusionState, AnEndedSignalForTheLiveSessionEndsItAtOnce) {
  auto state = coordinatorState();
  auto page = Signal::seen(meetID, meetCode);
  auto effect =
      runTimeline(state, {{0, {chromeOnMic}, page, EffectKind::none, {meetConfirming}},
                          {5, {chromeOnMic}, page, EffectKind::startRecording, {meetStart}},
                          {6,
                           {chromeOnMic},
                           Signal::ended(meetID),
                           EffectKind::ended,
                           {"end platform=meet app=com.google.Chrome reason=call-ended"}}});
  EXPECT_EQ(effect.sessionID, meetID);

  SCOPED_TRACE("an ended sighting that is not live is a veto for its browser");
  auto other = coordinatorState();
  runTimeline(other, {{0, {chromeOnMic}, page, EffectKind::none, {meetConfirming}},
                      {1,
                       {chromeOnMic},
                       Signal::ended(meetID),
                       EffectKind::none,
                       {"veto platform=meet app=com.google.Chrome reason=pre-join"}}});
  EXPECT_TRUE(other.sightings.empty());
}

TEST(MeetingFusionState, ACandidateFoundWhileRecordingIsSuppressed) {
  auto state = coordinatorState();
  runTimeline(
      state,
      {{0, {zoomOnMic}, {}, EffectKind::none, {}, true}, {5, {zoomOnMic}}, {60, {zoomOnMic}}});
  EXPECT_EQ(state.live->bundleID, "us.zoom.xos");
  EXPECT_TRUE(state.suppressed.count("app|us.zoom.xos"));
}

TEST(MeetingFusionState, AnotherCandidateReplacesTheLiveMeetingWithoutAnEnd) {
  auto state = coordinatorState();
  auto effect =
      runTimeline(state, {{0, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}},
                          {1,
                           {teamsOnMic},
                           {},
                           EffectKind::startRecording,
                           {"start platform=teams app=com.microsoft.teams2 via=native-app"}}});
  EXPECT_EQ(effect.live->bundleID, "com.microsoft.teams2");
  EXPECT_EQ(state.live->meetingKey, "app|com.microsoft.teams2");
}

TEST(MeetingFusionState, SuspendingTwiceIsOneDecisionAndTheNextStepResumesFirst) {
  auto state = coordinatorState();
  runTimeline(state, {{0, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}}});
  state.suspend();
  state.suspend();
  EXPECT_EQ(state.drainDecisions().size(), 1u);
  EXPECT_FALSE(state.live) << "an unbound meeting is forgotten";
  // The key stays suppressed while Zoom keeps the microphone: found again, not offered.
  runTimeline(state, {{1, {zoomOnMic}, {}, EffectKind::none, {"resume"}}});
  EXPECT_TRUE(state.live);

  SCOPED_TRACE("a bound meeting survives the suspension");
  state.recordingBound = true;
  state.suspend();
  EXPECT_TRUE(state.live);
  runTimeline(state, {{2, {zoomOnMic}, {}, EffectKind::none, {"suspend", "resume"}, true}});
}

TEST(MeetingFusionState, AnUntrustedDetectorIsReportedOnceForABrowserOnTheMicrophone) {
  auto state = coordinatorState();
  runTimeline(state, {{0, {chromeOnMic}, {}, EffectKind::needsAccessibility, {}, false, false},
                      {1, {chromeOnMic}, {}, EffectKind::none, {}, false, false}});
  auto recording = coordinatorState();
  runTimeline(recording,
              {{0, {chromeOnMic}, {}, EffectKind::none, {}, true, false},
               {1, {zoomOnMic}, {}, EffectKind::startRecording, {zoomStart}, false, false}});
}

TEST(MeetingFusionStateDeathTest, DurationsMustBeFiniteAndAboveZero) {
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_DEATH(MeetingFusionState(bad, 120), "finite and above zero");
    EXPECT_DEATH(MeetingFusionState(8, bad), "finite and above zero");
  }
}

} // namespace
} // namespace orv
