/*
 * Drives MeetingHandoff through starts, stops, failures and the finishing of kept meetings, with
 * no microphone, network or real time. The Handoff fixture feeds it flags and scripted services,
 * and collects messages in `shown` and calls in `events`, so a test can compare whole sequences.
 * Scripted services answer at once unless told to hold, while posted work and timers wait until a
 * test moves the ManualClock. The note step is a recorder too: a stop stays unfinished until the
 * test calls `noteDone`. One test also works on real files, to follow a meeting's mark from start
 * to release.
 */
#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"
#include "app/meetings/hotkeys/tests/CountingLivePanel.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace orv {
namespace {

using Transcript = MeetingHandoff::Transcript;

// The meeting services of a stop, scripted, with every call written to `events`.
struct RecordedMeetingServices final : MeetingHandoff::Services {
  // Refers to the fixture's list, so service calls, traces, notifications and the note step land
  // in one sequence and their order across these sources can be checked.
  std::vector<std::string>& events;
  MeetingHandoff::Roster fresh;
  bool holdRoster = false;
  std::function<void()> heldRoster;
  Outcome<std::monostate> started = Outcome<std::monostate>::success({});
  // Ten minutes of tracks in a folder that is not expected to exist. UnfinishedMeetingStore writes
  // a mark only into an existing directory, so stops with this recording leave nothing on disk.
  Outcome<MeetingHandoff::Recording> recording =
      Outcome<MeetingHandoff::Recording>::success({"/m/mic.m4a", "/m/system.m4a", 600, false});
  WindowOutcome windows{{}, {}, true, 0, {}};
  Outcome<Transcript> built = Outcome<Transcript>::success({{}, "[00:01] 🙋 You: Hi", 1, 0});
  // Empty until buildTranscript() runs, then the roster as it stood at that moment. Tests use it
  // to tell a fresh roster from the kept one after a wait.
  std::optional<MeetingHandoff::Roster> rosterAtBuild;
  std::shared_ptr<MeetingLiveSession> liveSession; // what the next live start answers
  std::optional<Started> startedTracks;            // what a started capture writes into

  explicit RecordedMeetingServices(std::vector<std::string>& e) : events(e) {}
  std::optional<Started> startedCapture() const override { return startedTracks; }
  Outcome<std::monostate> startCapture() override {
    events.push_back("start capture");
    return started;
  }
  std::shared_ptr<MeetingLiveSession> startLiveSession() override {
    events.push_back("start live session");
    return liveSession;
  }
  void readRoster(std::function<void(MeetingHandoff::Roster)> done) override {
    events.push_back("roster");
    // Reads `fresh` when the answer runs, not when the roster is asked for, so a held answer
    // delivers what the test has set by then.
    auto answer = [this, done] { done(fresh); };
    // Both branches need the same type: calling the answer gives void, so the assignment that
    // stores it is cast to void.
    holdRoster ? void(heldRoster = answer) : answer();
  }
  void showProcessing() override { events.push_back("processing"); }
  void detachLiveConsumers() override { events.push_back("detach live"); }
  Outcome<MeetingHandoff::Recording> stopCapture() override {
    events.push_back("stop capture");
    return recording;
  }
  void endLiveParts() override { events.push_back("end live parts"); }
  void detachWindowConsumer() override { events.push_back("detach windows"); }
  void finishWindows(std::function<void(WindowOutcome)> done) override {
    events.push_back("finish windows");
    done(windows);
  }
  void buildTranscript(const MeetingHandoff::Recording&, const MeetingHandoff::Roster& roster,
                       const WindowOutcome&,
                       std::function<void(Outcome<Transcript>)> done) override {
    events.push_back("build");
    // Copied before `done` is called, because `done` can carry on straight into the note step.
    rosterAtBuild = roster;
    done(built);
  }
  void endRecordingSession() override { events.push_back("end recording session"); }
};

// A live session whose finishing the test completes by hand (or never).
struct ManualLiveSession final : MeetingLiveSession {
  std::function<void()> pending;
  bool cards = true;
  std::shared_ptr<MeetingLiveModel> liveModel = std::make_shared<MeetingLiveModel>();
  // Only stores the callback. The session counts as finished when the test calls `pending`, and
  // `pending` being set shows that finishing was asked for.
  void finish(std::function<void()> done) override { pending = std::move(done); }
  std::optional<std::string> title() const override { return "Weekly sync"; }
  std::optional<std::string> calendarTitle() const override { return std::nullopt; }
  std::string sessionID() const override { return "s-1"; }
  bool hasReviewCards() const override { return cards; }
  std::shared_ptr<MeetingLiveModel> model() const override { return liveModel; }
};

// One coordinator with all it depends on. The flags are read through lambdas at the time of each
// call, so a test can flip them after construction. They are scripted: a successful start does not
// turn `capturing` on, and a stop does not turn it off.
struct Handoff {
  bool capturing = false, recording = false, token = false, transcripts = false;
  std::string whyNoTranscripts;
  std::vector<std::string> shown;
  std::vector<std::string> events;
  int abandoned = 0;
  ManualClock clock;
  RecordedMeetingServices services{events};
  std::vector<MeetingNoteInput> notes;
  MeetingHandoff::Finished noteDone;
  std::function<std::shared_ptr<MeetingPanelController>(std::shared_ptr<MeetingLiveModel>)>
      livePanel;
  // Declared last because environment() hands out pointers to `services` and `clock` and lambdas
  // over the other members. All of them must exist before the coordinator is built, and they
  // outlive it on destruction.
  MeetingHandoff handoff{environment()};

  // Can be called again to build a second coordinator over the same services, clock and lists,
  // with some hooks replaced first.
  MeetingHandoff::Environment environment() {
    MeetingHandoff::Environment env{
        [this] { return capturing; }, [this] { return recording; }, [this] { return token; },
        [this](const std::string& t, const std::string& d) { shown.push_back(t + " | " + d); },
        [this] { ++abandoned; }};
    // The prefix marks messages that came through the route for meetings without a note, since
    // both routes write to `shown`.
    env.showWithoutNote = [this](const std::string& t, const std::string& d) {
      shown.push_back("no note: " + t + " | " + d);
    };
    env.services = &services;
    // The manual clock is the main executor, so posted work runs only inside runPending() or
    // advanceSeconds().
    env.main = &clock;
    env.canMakeTranscripts = [this] { return transcripts; };
    env.whyNoTranscripts = [this] { return whyNoTranscripts; };
    env.trace = [this](const std::string& line) { events.push_back("trace " + line); };
    env.deliverNotification = [this](const std::string& t, const std::string& b) {
      events.push_back("notify " + t + " | " + b);
    };
    // Keeps the completion instead of calling it, which leaves the meeting operation in progress
    // and lets a test look at the state in between.
    env.noteStep = [this](MeetingNoteInput input, MeetingHandoff::Finished done) {
      events.push_back("note step");
      notes.push_back(std::move(input));
      noteDone = std::move(done);
    };
    env.makeLivePanel = [this](std::shared_ptr<MeetingLiveModel> model) {
      return livePanel ? livePanel(std::move(model)) : nullptr;
    };
    // The account that marks written by this fixture belong to; the store is later asked for
    // account 7 and, as a counter-check, for 8.
    env.signedInUserId = [] { return std::optional<int64_t>(7); };
    return env;
  }
  // Stops; true once the outcome has been shown.
  std::shared_ptr<bool> stop() {
    // Held by shared pointer because the callback may run long after stop() has returned, for
    // instance when a session wait ends.
    auto shownFlag = std::make_shared<bool>(false);
    handoff.stopMeetingRecording([shownFlag] { *shownFlag = true; });
    return shownFlag;
  }
  bool saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

const std::string kFolderNote = " Original audio remains in ~/.local/share/Orvindle/Meetings.";

// Several conditions hold at once in these rows, so each expected result shows which check wins. A
// running dictation without a token gives the dictation message, so that check comes before the
// sign-in. With neither token nor transcripts the setup message appears, so the token is checked
// before the transcripts. Capturing or finishing a meeting beats them all and says nothing.
TEST(MeetingHandoff, StartRefusalsInOrder) {
  const std::string busyText =
      "Finish your voice note first | Stop dictation, then choose Recording \u2192 Record Meeting.";
  const std::string unavailable =
      "Meeting recording is not available | Meeting transcripts are made on this computer, which "
      "needs a Whisper speech model and a monitor of the sound output.";
  const std::string setup = "Meeting recording needs setup | Sign in and check Recording \u2192 "
                            "Google Meet Setup before recording.";
  struct Row {
    const char* name;
    bool capturing, inProgress, recording, token;
    std::vector<std::string> shown;
  };
  const std::vector<Row> rows = {
      {"capturing: silent", true, true, true, true, {}},
      {"finishing a meeting: silent", false, true, true, true, {}},
      {"dictation records, signed in", false, false, true, true, {busyText}},
      {"dictation records, signed out", false, false, true, false, {busyText}},
      {"token stored, no transcripts here", false, false, false, true, {unavailable}},
      {"no token", false, false, false, false, {setup}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Handoff h;
    h.capturing = r.capturing;
    h.handoff.meetingOperationInProgress = r.inProgress;
    h.recording = r.recording;
    h.token = r.token;
    EXPECT_FALSE(h.handoff.startMeetingRecording());
    EXPECT_EQ(h.shown, r.shown);
    // A refusal comes before any service is touched: no capture attempt and no trace.
    EXPECT_TRUE(h.events.empty());
  }
}

// A specific reason takes the place of the general sentence about the speech model and the
// monitor, while the title stays the same.
TEST(MeetingHandoff, TheRefusalNamesWhatIsMissing) {
  Handoff h;
  h.token = true;
  h.whyNoTranscripts = "No monitor. Do this.";
  EXPECT_FALSE(h.handoff.startMeetingRecording());
  EXPECT_EQ(h.shown,
            std::vector<std::string>{"Meeting recording is not available | No monitor. Do this."});
}

TEST(MeetingHandoff, AStartWhereTranscriptsCanBeMadeStartsTheCapture) {
  Handoff h;
  h.token = h.transcripts = true;
  // Names left over from an earlier meeting. The start has to clear them, or they would be merged
  // into the next meeting's roster.
  h.handoff.meetingRoster = {{"Old"}, std::nullopt, {}};
  EXPECT_TRUE(h.handoff.startMeetingRecording());
  EXPECT_EQ(h.events, (std::vector<std::string>{"start capture", "start live session",
                                                "trace recording started"}));
  EXPECT_TRUE(h.shown.empty());
  EXPECT_TRUE(h.handoff.meetingRoster.others.empty());
  // A capture that fails to start leaves the message to the caller.
  Handoff failing;
  failing.token = failing.transcripts = true;
  failing.services.started = Outcome<std::monostate>::failure(
      std::make_exception_ptr(std::runtime_error("no microphone")));
  EXPECT_FALSE(failing.handoff.startMeetingRecording());
  // The live session is started only after the capture has succeeded, so a failed start leaves no
  // session behind and no "recording started" trace.
  EXPECT_EQ(failing.events, std::vector<std::string>{"start capture"});
  EXPECT_TRUE(failing.shown.empty());
}

// Builds its own coordinator from the fixture's environment, with a panel maker and a stop hook
// added. `h.handoff` keeps the plain environment and serves for the last case.
TEST(MeetingHandoff, AStartRunsTheLiveSessionWithItsPanel) {
  Handoff h;
  h.token = h.transcripts = true;
  std::vector<std::shared_ptr<MeetingLiveModel>> panelModels;
  std::vector<std::shared_ptr<CountingPanel>> panels;
  int userStops = 0;
  MeetingHandoff handoff([&] {
    auto env = h.environment();
    env.makeLivePanel = [&](std::shared_ptr<MeetingLiveModel> model) {
      panelModels.push_back(model);
      // Each panel lives behind a shared pointer, so its address holds when the vector grows; its
      // window factory depends on that address.
      panels.push_back(std::make_shared<CountingPanel>(h.clock));
      return panels.back()->controller;
    };
    env.stopRequested = [&] { ++userStops; };
    return env;
  }());
  auto first = std::make_shared<ManualLiveSession>();
  h.services.liveSession = first;
  ASSERT_TRUE(handoff.startMeetingRecording());
  EXPECT_EQ(handoff.meetingSession, first);
  ASSERT_EQ(panelModels, std::vector{first->liveModel});
  EXPECT_EQ(handoff.meetingPanel, panels[0]->controller);

  // The notch opens the panel; the panel's Stop is the user's stop, its Close hides it.
  handoff.openLivePanel();
  h.clock.advanceSeconds(1);
  EXPECT_EQ(panels[0]->shown, 1);
  // With `stopRequested` set, the panel's Stop goes to that hook and not into the coordinator's
  // own stop. The last panel test shows the other case.
  first->liveModel->onStopMeeting();
  EXPECT_EQ(userStops, 1);
  first->liveModel->onClosePanel();
  EXPECT_TRUE(panels[0]->controller->isHiding());

  // The next meeting's session brings its own panel; the old model's Close leaves it alone.
  auto second = std::make_shared<ManualLiveSession>();
  h.services.liveSession = second;
  // A second start without a stop between is accepted because the scripted `capturing` is still
  // false.
  ASSERT_TRUE(handoff.startMeetingRecording());
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(handoff.meetingPanel, panels[1]->controller);
  // The first model's callback still exists after its session was replaced. It must not reach
  // whatever panel is current, or a late Close would hide the new meeting's panel.
  first->liveModel->onClosePanel();
  EXPECT_FALSE(panels[1]->controller->isHiding());

  // No live session here: the meeting still records, with no session and no panel to open.
  h.services.liveSession = nullptr;
  ASSERT_TRUE(handoff.startMeetingRecording());
  // The previous session and panel are dropped too. If they stayed, this meeting would show and
  // later finish the session of the one before.
  EXPECT_EQ(handoff.meetingSession, nullptr);
  EXPECT_EQ(handoff.meetingPanel, nullptr);
  handoff.openLivePanel();
  EXPECT_EQ(panels.size(), 2u);

  // Without a panel maker a session runs without one.
  h.services.liveSession = std::make_shared<ManualLiveSession>();
  ASSERT_TRUE(h.handoff.startMeetingRecording());
  EXPECT_EQ(h.handoff.meetingSession, h.services.liveSession);
  EXPECT_EQ(h.handoff.meetingPanel, nullptr);
}

// A stop runs on without the roster as far as the finished windows, and only the build waits for
// it. Either the answer or the `rosterWait` limit lets the build go ahead, whichever comes first,
// and the loser of that race must not build again.
TEST(MeetingHandoff, TheTranscriptWaitsForALateRoster) {
  Handoff h;
  h.capturing = true;
  h.services.holdRoster = true;
  h.services.fresh = {{"Ann"}, std::nullopt, {"ann"}};
  h.stop();
  EXPECT_EQ(h.events.back(), "finish windows");
  ASSERT_TRUE(h.services.heldRoster);
  h.services.heldRoster();
  EXPECT_EQ(h.events.back(), "note step");
  EXPECT_EQ(h.services.rosterAtBuild->others, std::vector<std::string>{"Ann"});
  h.clock.advanceSeconds(MeetingHandoff::rosterWait); // no second build
  EXPECT_EQ(h.notes.size(), 1u);

  // A roster that never comes: the kept one is used after the wait.
  Handoff stuck;
  stuck.capturing = true;
  stuck.services.holdRoster = true;
  stuck.handoff.meetingRoster = {{"Kept"}, std::nullopt, {}};
  stuck.stop();
  // The stop is held just short of the limit, and the remaining 0.1 seconds release it. The roster
  // is still unanswered then, so the build gets the kept "Kept".
  stuck.clock.advanceSeconds(MeetingHandoff::rosterWait - 0.1);
  EXPECT_EQ(stuck.events.back(), "finish windows");
  stuck.clock.advanceSeconds(0.1);
  EXPECT_EQ(stuck.events.back(), "note step");
  EXPECT_EQ(stuck.services.rosterAtBuild->others, std::vector<std::string>{"Kept"});
}

TEST(MeetingHandoff, NotificationsReachTheRequests) {
  ManualClock clock;
  NotificationCenter center(clock);
  Handoff h;
  h.handoff.observeMeetingNotifications(center);
  center.post("startMeeting");
  center.post("stopMeeting");
  // Posted notifications are delivered through the clock, so nothing has reached the coordinator
  // before this call.
  clock.runPending();
  // The start is refused for want of a token, which gives the one message; the stop finds nothing
  // captured and takes the abandoned path.
  EXPECT_EQ(h.shown.size(), 1u);
  EXPECT_EQ(h.abandoned, 1);
  h.handoff.removeObservers();
  center.post("startMeeting");
  clock.runPending();
  EXPECT_EQ(h.shown.size(), 1u);
}

// Tells two ignored stops apart. With nothing captured the stop reports itself as abandoned. While
// another stop is finishing it does nothing but call back, even though `capturing` is still true.
// Both callbacks run at once, so no caller is left waiting.
TEST(MeetingHandoff, IgnoredStopsTouchNoMeetingService) {
  Handoff idle;
  EXPECT_TRUE(*idle.stop());
  EXPECT_EQ(idle.abandoned, 1);
  EXPECT_TRUE(idle.events.empty());

  // A second stop while the first is finishing: nothing at all, not even the abandoned path.
  Handoff busy;
  busy.capturing = true;
  auto first = busy.stop();
  ASSERT_EQ(busy.notes.size(), 1u);
  const auto eventsAfterFirst = busy.events;
  EXPECT_TRUE(*busy.stop());
  EXPECT_EQ(busy.events, eventsAfterFirst);
  EXPECT_EQ(busy.abandoned, 0);
  // The first stop's callback is its own: the second stop's answer neither triggers nor replaces
  // it.
  EXPECT_FALSE(*first);
  busy.noteDone(Outcome<std::monostate>::success({}));
  EXPECT_TRUE(*first);
  EXPECT_FALSE(busy.handoff.meetingOperationInProgress);
}

// The roster is requested first but used last. The capture is stopped before the live parts end,
// and the windows are finished before the build, which takes their outcome.
TEST(MeetingHandoff, AStopRunsItsStepsInOrderAndHandsTheTranscriptOn) {
  Handoff h;
  h.capturing = true;
  h.handoff.meetingRoster = {{"Ann", "bob"}, std::nullopt, {"ann"}};
  h.services.fresh = {{"ANN", "Cleo", "Bob", "Cleo"}, std::string("Me"), {"cleo"}};
  auto session = std::make_shared<ManualLiveSession>();
  h.handoff.meetingSession = session;
  h.handoff.meetingSource = NoteSourceContext{"Firefox", std::nullopt, std::string("meet.example")};
  auto shown = h.stop();
  EXPECT_TRUE(h.handoff.meetingOperationInProgress);
  const std::vector<std::string> order = {"roster",         "processing",     "detach live",
                                          "stop capture",   "end live parts", "detach windows",
                                          "finish windows", "build",          "note step"};
  EXPECT_EQ(h.events, order); // windows were transcribed: no "Transcribing meeting"
  ASSERT_EQ(h.notes.size(), 1u);
  const MeetingNoteInput& note = h.notes[0];
  EXPECT_EQ(note.transcript, "[00:01] 🙋 You: Hi");
  // The merge ignores case and keeps the first spelling: "ANN" matches "Ann", "Cleo" is added,
  // "Bob" matches "bob", and the second "Cleo" finds the first one.
  EXPECT_EQ(note.roster.others, (std::vector<std::string>{"Ann", "bob", "Cleo"}));
  EXPECT_EQ(note.roster.you, "Me");
  EXPECT_EQ(*h.services.rosterAtBuild, note.roster);
  EXPECT_EQ(note.titleAtStop, "Weekly sync");
  EXPECT_EQ(note.session, session);
  // The session's finishing has not even begun here, as the clock has not run, yet the note step
  // was reached. A successful stop hands the task on for the note step to wait on, and does not
  // wait itself.
  ASSERT_TRUE(note.sessionTask);
  EXPECT_EQ(note.source->appName, "Firefox");
  EXPECT_EQ(note.recording.micURL, "/m/mic.m4a");
  h.noteDone(Outcome<std::monostate>::success({}));
  EXPECT_TRUE(*shown);
  EXPECT_FALSE(h.handoff.meetingOperationInProgress);
}

// When no window was started during the meeting, the user is told that both tracks are being
// transcribed, and told before that work begins.
TEST(MeetingHandoff, WithoutWindowsTheWholeTracksAreAnnouncedBeforeTheBuild) {
  Handoff h;
  h.capturing = true;
  h.services.windows.anyWindowStarted = false;
  h.stop();
  auto notice = std::find(h.events.begin(), h.events.end(),
                          "notify Transcribing meeting | Both tracks are being transcribed.");
  ASSERT_NE(notice, h.events.end());
  EXPECT_LT(notice, std::find(h.events.begin(), h.events.end(), "build"));
}

// A failure ends in the same tidy state as a success: session ended, finish traced, operation flag
// cleared. Silence on both tracks is an outcome of its own, with its own message and neither an
// error trace nor a notification.
TEST(MeetingHandoff, FailedStopsShowTheirOutcome) {
  // Taken from the errors themselves, so the test checks that their text is passed on and does not
  // fix its wording.
  const std::string captureText = CaptureError::notRecording().what();
  const std::string configText =
      MeetingTranscriptBuildError(MeetingTranscriptBuildError::Code::notConfigured).what();
  struct Row {
    const char* name;
    std::function<void(Handoff&)> arrange;
    std::string message;
    std::string traceLine; // empty: no error trace
    bool notified;
  };
  const std::vector<Row> rows = {
      {"capture stop fails",
       [](Handoff& h) {
         h.services.recording =
             Outcome<MeetingHandoff::Recording>::failure(CaptureError::notRecording());
       },
       "no note: Transcription failed | " + captureText + kFolderNote,
       "trace transcription error=CaptureError domain=CaptureError code=3", true},
      {"no transcription engine",
       [](Handoff& h) {
         h.services.built = Outcome<Transcript>::failure(
             MeetingTranscriptBuildError(MeetingTranscriptBuildError::Code::notConfigured));
       },
       "no note: Transcription failed | " + configText + kFolderNote,
       "trace transcription error=MeetingTranscriptBuildError "
       "domain=MeetingTranscriptBuildError code=0",
       true},
      {"both tracks empty",
       [](Handoff& h) {
         h.services.built = Outcome<Transcript>::failure(
             MeetingTranscriptBuildError(MeetingTranscriptBuildError::Code::bothTracksEmpty));
       },
       "no note: Nothing was heard | Neither side said anything we could transcribe, so no "
       "note was "
       "made. The audio is kept in ~/.local/share/Orvindle/Meetings.",
       "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Handoff h;
    h.capturing = true;
    r.arrange(h);
    auto shown = h.stop();
    h.clock.runPending();
    ASSERT_TRUE(*shown);
    EXPECT_EQ(h.shown, std::vector<std::string>{r.message});
    EXPECT_TRUE(h.notes.empty());
    EXPECT_TRUE(h.saw("end recording session"));
    EXPECT_TRUE(h.saw("trace recording finished"));
    EXPECT_EQ(h.saw(r.traceLine), !r.traceLine.empty());
    // Compares pointers, not text. That is enough here, because `r` refers to the row inside
    // `rows`, so the first row's name is the very same pointer.
    EXPECT_EQ(h.saw("notify Transcription failed | " +
                    (r.name == rows[0].name ? captureText : configText)),
              r.notified);
    EXPECT_FALSE(h.handoff.meetingOperationInProgress);
  }
}

// A failure reported by the note step takes the same path as a failed transcription, title
// included.
TEST(MeetingHandoff, AnUnwritableTranscriptFailsTheStop) {
  Handoff h;
  h.capturing = true;
  auto shown = h.stop();
  h.noteDone(Outcome<std::monostate>::failure(std::system_error(
      std::make_error_code(std::errc::permission_denied), "Could not write the transcript")));
  ASSERT_TRUE(*shown);
  ASSERT_EQ(h.shown.size(), 1u);
  // Searching from position 0 tests for a prefix. What follows the colon is the system's own text
  // for the error code, which the test leaves open.
  EXPECT_EQ(h.shown[0].rfind("no note: Transcription failed | Could not write the transcript: ", 0),
            0u);
  EXPECT_TRUE(h.saw("trace transcription error=system_error domain=generic code=13"));
}

// A failure is held back while the live session is finishing, up to `meetingSessionWaitLimit`. At
// 34.9 seconds nothing is shown; 0.1 more makes 35 and the message appears, although the session
// never answered.
TEST(MeetingHandoff, ALiveSessionThatNeverFinishesHoldsAFailureFor35Seconds) {
  Handoff h;
  h.capturing = true;
  h.handoff.meetingSession = std::make_shared<ManualLiveSession>(); // never completes
  h.services.built = Outcome<Transcript>::failure(
      MeetingTranscriptBuildError(MeetingTranscriptBuildError::Code::notConfigured));
  auto shown = h.stop();
  h.clock.runPending();
  h.clock.advanceSeconds(34.9);
  EXPECT_FALSE(*shown);
  EXPECT_TRUE(h.shown.empty());
  h.clock.advanceSeconds(0.1);
  EXPECT_TRUE(*shown);
  EXPECT_EQ(h.shown.size(), 1u);

  // Both tracks empty never waits for the session.
  Handoff empty;
  empty.capturing = true;
  empty.handoff.meetingSession = std::make_shared<ManualLiveSession>();
  empty.services.built = Outcome<Transcript>::failure(
      MeetingTranscriptBuildError(MeetingTranscriptBuildError::Code::bothTracksEmpty));
  // The outcome is there when stop() returns, with the clock untouched, so no timer can have been
  // involved.
  EXPECT_TRUE(*empty.stop());
}

// Checks the wait on its own. Completion at 3 seconds runs `done` and cancels the timer; moving on
// to 43, past the limit of 35, must not run it again. Without a task `done` runs inside the call.
TEST(MeetingHandoff, ASessionFinishedInTimeEndsTheWaitAtOnce) {
  ManualClock clock;
  auto task = std::make_shared<MeetingSessionTask>();
  int done = 0;
  waitForMeetingSessionTask(task, clock, [&] { ++done; });
  clock.advanceSeconds(3);
  EXPECT_EQ(done, 0);
  task->complete();
  EXPECT_EQ(done, 1);
  clock.advanceSeconds(40); // the cap finds the wait decided
  EXPECT_EQ(done, 1);
  waitForMeetingSessionTask(nullptr, clock, [&] { ++done; });
  EXPECT_EQ(done, 2);
}

// The decision to open the review panel is made when the session has finished, not when finishing
// starts. A new meeting may have begun by then, and its panel must not be brought up by the old
// session's end.
TEST(MeetingHandoff, TheReviewPanelOpensOnlyForTheSameSessionWithCards) {
  struct Row {
    const char* name;
    bool replaced, cards, panel;
    int shown;
  };
  const std::vector<Row> rows = {
      {"same session with cards", false, true, true, 1},
      {"session replaced meanwhile", true, true, true, 0},
      {"no review cards", false, false, true, 0},
      {"no panel", false, true, false, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Handoff h;
    auto session = std::make_shared<ManualLiveSession>();
    session->cards = r.cards;
    auto panel = std::make_shared<CountingPanel>(h.clock);
    h.handoff.meetingSession = session;
    if (r.panel)
      h.handoff.meetingPanel = panel->controller;
    auto task = h.handoff.endLiveMeetingSession();
    ASSERT_TRUE(task);
    // The live parts end inside the call, while the session's own finishing is posted to the
    // executor and starts at runPending().
    EXPECT_EQ(h.events, std::vector<std::string>{"end live parts"});
    h.clock.runPending(); // the finishing starts on the main executor
    ASSERT_TRUE(session->pending);
    // Replaced after finishing has started and before it completes, which is the moment when the
    // current session and the finishing one can differ.
    if (r.replaced)
      h.handoff.meetingSession = std::make_shared<ManualLiveSession>();
    EXPECT_FALSE(task->isDone());
    session->pending();
    // The task completes in every row, whether or not a panel opens, because a stop may be waiting
    // on it.
    EXPECT_TRUE(task->isDone());
    EXPECT_EQ(panel->shown, r.shown);
  }
  Handoff none;
  // Without a session there is no task, and waitForMeetingSessionTask() treats a null task as
  // already finished.
  EXPECT_EQ(none.handoff.endLiveMeetingSession(), nullptr);
}

TEST(MeetingHandoff, TheLiveSessionsPanelOpensClosesAndStopsTheMeeting) {
  Handoff h;
  auto model = std::make_shared<MeetingLiveModel>();
  h.handoff.attachLivePanel(model); // no panel made (no display)
  EXPECT_EQ(h.handoff.meetingPanel, nullptr);
  // Opening without a panel has to be harmless, since a session can run where no panel could be
  // made.
  h.handoff.openLivePanel();

  CountingPanel panel(h.clock);
  // Takes effect although the coordinator already exists: its panel maker looks up `livePanel` on
  // each call.
  h.livePanel = [&](std::shared_ptr<MeetingLiveModel> m) {
    EXPECT_EQ(m, model);
    return panel.controller;
  };
  h.handoff.attachLivePanel(model);
  ASSERT_EQ(h.handoff.meetingPanel, panel.controller);
  h.handoff.openLivePanel();
  h.clock.advanceSeconds(1);
  EXPECT_EQ(panel.shown, 1);
  model->onClosePanel();
  EXPECT_TRUE(panel.controller->isHiding());
  // Stop goes the coordinator's way: with nothing captured it is the abandoned stop.
  model->onStopMeeting();
  EXPECT_EQ(h.abandoned, 1);
}

// Names are compared without case, kept ones stay in front, and new ones follow in the order they
// arrive. In the second row "Bo" is added, "bo" and "Ann" are found already there, and "Cy" goes
// last. The third field joins both sides, and a fresh `you` only fills a gap.
TEST(MeetingHandoff, RosterMergingKeepsKeptNamesFirstAndAddsNewOnesOnce) {
  struct Row {
    const char* name;
    MeetingHandoff::Roster kept, fresh, merged;
  };
  const std::vector<Row> rows = {
      {"case-only difference is not added",
       {{"Ann"}, std::nullopt, {}},
       {{"ann", "ANN"}, std::nullopt, {}},
       {{"Ann"}, std::nullopt, {}}},
      {"fresh duplicates added once, after the kept names, fresh spelling",
       {{"Zed", "Ann"}, std::nullopt, {"zed"}},
       {{"Bo", "bo", "Ann", "Cy"}, std::nullopt, {"bo"}},
       {{"Zed", "Ann", "Bo", "Cy"}, std::nullopt, {"bo", "zed"}}},
      {"a missing you takes the fresh one", {{}, std::nullopt, {}}, {{}, "Me", {}}, {{}, "Me", {}}},
      {"a kept you stays", {{}, "Kept", {}}, {{}, "Fresh", {}}, {{}, "Kept", {}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(MeetingHandoff::mergedRoster(r.kept, r.fresh), r.merged);
  }
}

// A meeting is marked from its start (its start time and account): one that dies before its
// stop is offered to its account only. The stop adds its figures; the note step saves and
// releases it, so a fake one leaves the mark, as a failed transcription does; "Nothing was
// heard" releases it. The next start makes the note from the kept tracks, without windows.
TEST(MeetingHandoff, AMeetingIsMarkedFromItsStartUntilItsNoteIsSavedAndOfferedToItsAccount) {
  namespace fs = std::filesystem;
  // mkdtemp() replaces the X's in place, so it needs a writable string, and `pattern` then holds
  // the real folder name.
  std::string pattern = (fs::temp_directory_path() / "orv-unfinished-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(pattern.data()));
  const fs::path meetings = pattern;
  const fs::path folder = meetings / "2026-12-19_08-00-00";
  fs::create_directories(folder);
  // Plain text under audio names: the files exist, so the folder can be marked, but they do not
  // decode, which decides `readable` and the duration below.
  std::ofstream(folder / "mic.m4a") << "mic";
  std::ofstream(folder / "system.m4a") << "system";
  MeetingHandoff::Recording recording{folder / "mic.m4a", folder / "system.m4a", 42, false};
  const WallTime startedAt = wallTimeFromSeconds(1797667200);
  {
    Handoff h;
    h.token = h.transcripts = true;
    h.services.startedTracks = MeetingHandoff::Services::Started{recording, startedAt};
    // The start writes the mark from `startedTracks`. Nothing stops this meeting, and the
    // coordinator's destruction must not release the mark.
    ASSERT_TRUE(h.handoff.startMeetingRecording());
  } // the application dies while it records
  auto kept = UnfinishedMeetingStore::list(meetings, 7);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].startedAt, startedAt);
  EXPECT_EQ(kept[0].recording.micURL, recording.micURL);
  EXPECT_EQ(kept[0].recording.systemURL, recording.systemURL);
  EXPECT_FALSE(kept[0].readable); // these tracks are no audio
  EXPECT_TRUE(kept[0].tooShort());
  EXPECT_TRUE(UnfinishedMeetingStore::list(meetings, 8).empty()); // another account's

  {
    Handoff h;
    h.capturing = true;
    h.services.recording = Outcome<MeetingHandoff::Recording>::success(recording);
    h.stop();
    ASSERT_TRUE(h.noteDone);
    h.noteDone(Outcome<std::monostate>::success({})); // this note step saves nothing
  }
  kept = UnfinishedMeetingStore::list(meetings, 7);
  ASSERT_EQ(kept.size(), 1u);
  // keep() reads the existing mark and adds to it. Writing a new one would lose the start time and
  // the account.
  EXPECT_EQ(kept[0].startedAt, startedAt);   // the start's figures stay
  // For unreadable tracks the stop's 42 is taken as it is. Had they decoded to 30 seconds, the
  // result would be the smaller of 42 and 31.
  EXPECT_EQ(kept[0].recording.duration, 42); // the stop's, as these tracks do not read

  Handoff next;
  bool shown = false;
  next.handoff.meetingSource = NoteSourceContext{"Zoom", std::nullopt, std::nullopt};
  next.handoff.finishUnfinishedRecording(
      kept[0].recording, [&] { shown = true; }, kept[0].startedAt);
  // There is no capture, roster request or window step in this list: a kept meeting enters at the
  // build, as its tracks are already complete.
  EXPECT_EQ(next.events,
            (std::vector<std::string>{"trace finishing a meeting kept from the last run",
                                      "processing", "build", "note step"}));
  ASSERT_EQ(next.notes.size(), 1u);
  EXPECT_EQ(next.notes[0].recording.micURL, recording.micURL);
  EXPECT_EQ(next.notes[0].startedAt, startedAt); // its note is titled by its own start
  EXPECT_FALSE(next.notes[0].source);            // this run's meeting source is not its own
  next.noteDone(Outcome<std::monostate>::failure(
      std::make_exception_ptr(std::runtime_error("the disk is full"))));
  next.clock.runPending();
  EXPECT_TRUE(shown);
  // A failed note must leave the mark in place, since the mark is what gets the meeting listed at
  // the next start.
  EXPECT_EQ(UnfinishedMeetingStore::list(meetings, 7).size(), 1u); // offered again

  // A meeting that records or is being finished now is left for later.
  Handoff busy;
  busy.capturing = true;
  bool busyShown = false;
  busy.handoff.finishUnfinishedRecording(kept[0].recording, [&] { busyShown = true; });
  // The callback runs even though the request was turned down, so a caller working through kept
  // meetings can go on.
  EXPECT_TRUE(busyShown);
  EXPECT_TRUE(busy.notes.empty());

  Handoff unheard;
  unheard.services.built = Outcome<Transcript>::failure(std::make_exception_ptr(
      MeetingTranscriptBuildError{MeetingTranscriptBuildError::Code::bothTracksEmpty}));
  unheard.handoff.finishUnfinishedRecording(kept[0].recording);
  EXPECT_EQ(unheard.shown.size(), 1u);
  // Nothing more can be made of a silent meeting, so its mark is released. Only the mark goes, not
  // the folder with the tracks.
  EXPECT_TRUE(UnfinishedMeetingStore::list(meetings, 7).empty()); // told: nothing to make
  EXPECT_TRUE(fs::exists(recording.micURL));                      // the audio stays
  fs::remove_all(meetings);
}

// A track that cannot be written is said at once on the pill and in the log, once a meeting,
// and the meeting stops so that what was written is finished.
TEST(MeetingHandoff, ATrackWriteFailureIsSaidOnceAndStopsTheMeeting) {
  Handoff h;
  h.token = h.transcripts = true;
  ASSERT_TRUE(h.handoff.startMeetingRecording());
  // Set after the start, because a start while capturing is refused.
  h.capturing = true;
  std::vector<std::string> logged;
  Log::setSink([&](const std::string& line) { logged.push_back(line); });
  h.handoff.trackWriteFailed("write failed: No space left on device");
  h.handoff.trackWriteFailed("write failed: No space left on device");
  // The sink is shared by the whole process and refers to the local `logged`. It is taken out
  // before the first ASSERT, which could leave the test early and let later log lines reach a dead
  // vector.
  Log::setSink({});
  ASSERT_EQ(h.shown.size(), 1u);
  EXPECT_EQ(h.shown[0], "no note: The meeting could not be written | Its audio could not be saved "
                        "(write failed: No space left on device). What was recorded until now is "
                        "kept in ~/.local/share/Orvindle/Meetings.");
  EXPECT_EQ(std::count(logged.begin(), logged.end(),
                       "[Meeting] A track could not be written: write failed: No space left on "
                       "device"),
            1);
  // The stop waits for `writeFailureStopDelay`. One second before it no capture has been stopped;
  // the last second brings the whole stop, down to the note step.
  h.clock.advanceSeconds(MeetingHandoff::writeFailureStopDelay - 1);
  EXPECT_FALSE(h.saw("stop capture")); // the message is read first
  h.clock.advanceSeconds(1);
  EXPECT_TRUE(h.saw("stop capture"));
  EXPECT_TRUE(h.saw("note step"));

  // A stop already under way when the message's time is up is not made twice.
  Handoff other;
  other.token = other.transcripts = true;
  ASSERT_TRUE(other.handoff.startMeetingRecording());
  other.capturing = true;
  other.handoff.trackWriteFailed("write failed: No space left on device");
  ASSERT_TRUE(other.handoff.startMeetingRecording() == false); // capturing: refused silently
  other.handoff.meetingOperationInProgress = true;             // the user's stop under way
  other.clock.advanceSeconds(MeetingHandoff::writeFailureStopDelay);
  // The delayed stop looks at the state when it fires, not when it was scheduled, so it gives way
  // to the stop already running.
  EXPECT_FALSE(other.saw("stop capture"));
}

} // namespace
} // namespace orv
