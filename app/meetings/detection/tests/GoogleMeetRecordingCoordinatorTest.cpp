/*
 * Plays whole meetings against the recording coordinator in simulated time: prompt, start,
 * recording, stop, messages, sleep and preview. CoordinatorRig gives it scripted callbacks for the
 * microphone, the detector and the alerts, and ScriptedPrompt writes down what the panel is asked
 * to show. A test changes the rig's fields, moves the clock with pass and compares the text from
 * take, which also empties the logs, so a check covers what came since the last take. Requests to
 * start or stop a recording wait in lists until a test answers them.
 */
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"

#include "app/meetings/MeetingFinishCard.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/TextJoin.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using CoordPlatform = GoogleAmbrelleBase::Platform;
using CoordReading = GoogleMeetRecordingCoordinator::Reading;
using CoordObservation = GoogleAmbrelleBase::Observation;

const MicCapture coordZoom{42, "us.zoom.xos", MicRole::meetingApp(CoordPlatform::zoom)};
const std::string coordZoomPrompt = "prompt Zoom call found. Nothing records until you say so.";
// Traced when the meeting is first found, which is before a recording starts.
const std::string coordZoomStart = "start platform=zoom app=us.zoom.xos via=native-app";

// The notch prompt as a list of what it was asked to show; a hide is noted only when something
// was up.
struct ScriptedPrompt final : MeetingPromptPresenting {
  std::vector<std::string> calls;
  bool visible = false, prompting = false, preview = false, hasLivePanel = false, key = false;

  // The show calls all end here, and just showPrompt passes true, so showing anything else ends
  // the prompt.
  void note(std::string call, bool prompt = false) {
    calls.push_back(std::move(call));
    visible = true;
    prompting = prompt;
  }
  void showPrompt(const std::string& line) override { note("prompt " + line, true); }
  void showStarting() override { note("starting"); }
  void showRecording(WallTime) override { note("recording"); }
  void showProcessing() override { note("processing"); }
  void showMessage(const std::string& title, const std::string& detail,
                   const std::optional<std::string>& action) override {
    note("message " + title + " / " + detail + (action ? " [" + *action + "]" : ""));
  }
  void showFinishCard(const MeetingFinishCard& card) override { note("saving " + card.title); }
  void showSavedCard(const MeetingFinishCard& card) override { note("saved " + card.title); }
  void hide() override {
    if (visible)
      calls.push_back("hide");
    visible = prompting = false;
  }
  bool isShowingPrompt() const override { return prompting; }
  void setPreview(bool p) override { preview = p; }
  void setHasOpenLivePanel(bool has) override { hasLivePanel = has; }
  void makeKeyWindow() override { key = true; }
};

// One coordinator over a manual clock, a scripted microphone, detector and prompt, and a
// private settings file. `take` hands over what the panel and the trace got since the last take.
struct CoordinatorRig {
  fs::path dir;
  ManualClock clock;
  SettingsStore settings;
  ScriptedPrompt panel;
  std::vector<MicCapture> mic;
  CoordReading reading;
  bool holdReads = false;
  std::vector<std::function<void()>> heldReads;
  int reads = 0;
  std::vector<std::optional<GoogleAmbrelleBase::Session>> tracked;
  std::vector<std::string> traces;
  std::function<void()> sleepHook, wakeHook;
  int observersRemoved = 0;
  std::vector<std::function<void(bool)>> pendingStarts;
  std::vector<std::function<void()>> pendingStops;
  // Sets the answer of readUntracked alone; the loop's own reads take their trust from `reading`.
  bool untrusted = false;
  std::vector<GoogleMeetRecordingCoordinator::SetupAlert> alerts;
  bool chooseEnable = false;
  int permissionAsks = 0;
  std::vector<std::int64_t> openedNotes;
  bool dictating = false;
  // Made last and taken down first, so the clock, settings, panel and fields its callbacks use
  // outlive it.
  std::unique_ptr<GoogleMeetRecordingCoordinator> coordinator;

  static fs::path freshDir() {
    static int n = 0;
    // The process id keeps test programs running side by side apart, the counter the rigs within
    // one program.
    auto d = fs::temp_directory_path() /
             ("orv-coordinator-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // An earlier process with the same id may have left its folder, whose settings would leak into
    // this test.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }

  CoordinatorRig() : dir(freshDir()), settings(dir / "settings.json") {
    GoogleMeetRecordingCoordinator::Environment env{clock, clock, settings, panel};
    env.captures = [this] { return mic; };
    env.read = [this](std::optional<GoogleAmbrelleBase::Session> tracking,
                      std::function<void(CoordReading)> done) {
      ++reads;
      tracked.push_back(tracking);
      // The reading is copied when it is asked for, so a held answer carries the state of that
      // moment even if the test has changed `reading` since.
      auto answer = [done, r = reading] { done(r); };
      holdReads ? heldReads.push_back(answer) : answer();
    };
    env.readUntracked = [this](std::function<void(bool)> done) { done(!untrusted); };
    env.requestPermission = [this](std::function<void(bool)> done) {
      ++permissionAsks;
      done(true);
    };
    env.setupChecks = [] { return GoogleMeetRecordingCoordinator::SetupChecks{true, true, true}; };
    env.showSetupAlert = [this](const GoogleMeetRecordingCoordinator::SetupAlert& alert,
                                std::function<void(bool)> done) {
      alerts.push_back(alert);
      done(chooseEnable);
    };
    env.observeSleep = [this](std::function<void()> sleep, std::function<void()> wake) {
      sleepHook = sleep;
      wakeHook = wake;
      // The coordinator is expected to run this function when detection stops or when it is
      // destroyed; the count shows that it did.
      return std::vector<std::function<void()>>{[this] { ++observersRemoved; }};
    };
    env.openNote = [this](std::int64_t id) { openedNotes.push_back(id); };
    env.trace = [this](const std::string& line) { traces.push_back(line); };
    coordinator = std::make_unique<GoogleMeetRecordingCoordinator>(std::move(env));
    coordinator->isDictationBusy = [this] { return dictating; };
    // The request is kept unanswered, so a test can look at the state between asking and the
    // result.
    coordinator->onStart = [this](std::function<void(bool)> done) {
      pendingStarts.push_back(std::move(done));
    };
    coordinator->onStop = [this](std::function<void()> done) {
      pendingStops.push_back(std::move(done));
    };
  }
  ~CoordinatorRig() {
    coordinator.reset();
    fs::remove_all(dir);
  }

  GoogleMeetRecordingCoordinator& c() { return *coordinator; }
  // The waiting tasks run without moving the clock, so the first read falls at second 0.
  void launch() {
    c().start();
    clock.runPending();
  }
  // Runs the loop's steps over `s` seconds.
  void pass(double s) { clock.advanceSeconds(s); }
  // Panel calls come first and trace lines after " || ", so the text does not tell how the two
  // were mixed in time. With trace lines alone it starts with " || ".
  std::string take() {
    std::string out = TextJoin::joined(panel.calls, " | ");
    if (!traces.empty())
      out += " || " + TextJoin::joined(traces, " | ");
    panel.calls.clear();
    traces.clear();
    return out;
  }
  void answerStart(bool started) {
    // Taken off the list before it runs, so a new request made by the answer lands in a list that
    // is already in order. With no request waiting, at(0) throws and the test fails.
    auto done = std::move(pendingStarts.at(0));
    pendingStarts.erase(pendingStarts.begin());
    done(started);
    clock.runPending();
  }
};

TEST(GoogleMeetRecordingCoordinator, AZoomCallIsPromptedKeptUpAndDeclined) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.launch();
  EXPECT_EQ(rig.take(),
            coordZoomPrompt + " || " + coordZoomStart + " | prompt platform=zoom app=us.zoom.xos");
  rig.pass(3);
  EXPECT_EQ(rig.take(), "");
  // One read at launch and one in each of the 3 s make 4. The prompt is up already, so these steps
  // do not show it again.
  EXPECT_EQ(rig.reads, 4);
  // The prompt went away by itself: it comes back without a trace line.
  rig.panel.prompting = false;
  rig.pass(1);
  EXPECT_EQ(rig.take(), coordZoomPrompt);
  rig.panel.onCancel();
  EXPECT_EQ(rig.take(), "hide || prompt declined");
  rig.pass(5);
  EXPECT_EQ(rig.take(), "");
  EXPECT_FALSE(rig.c().promptedMeetingKey);
}

TEST(GoogleMeetRecordingCoordinator, AnAcceptedPromptRecordsUntilTheCallEnds) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.launch();
  rig.take();
  rig.panel.onStart();
  rig.pass(1);
  EXPECT_EQ(rig.take(), "starting");
  ASSERT_EQ(rig.pendingStarts.size(), 1u);
  // The loop waits for the start.
  rig.pass(5);
  // One read at launch and one in the step after the button was pressed; the 5 s spent waiting for
  // the answer add none.
  EXPECT_EQ(rig.reads, 2);
  rig.answerStart(true);
  EXPECT_EQ(rig.take(), "recording");
  EXPECT_TRUE(rig.c().pill.isRecording);
  EXPECT_EQ(rig.c().recordingSessionID, rig.c().fusion.live->sessionID);
  EXPECT_TRUE(rig.c().fusion.recordingBound);
  // Dictation does not pause detection while recording.
  rig.dictating = true;
  rig.mic.clear();
  rig.pass(7);
  EXPECT_EQ(rig.take(), "");
  // With the microphone gone the call lives on through 7 s and has ended by the ninth, so a short
  // gap does not stop a recording.
  rig.pass(2);
  EXPECT_EQ(rig.take(), "processing || end platform=zoom app=us.zoom.xos reason=input-off | "
                        "stop reason=call-ended");
  ASSERT_EQ(rig.pendingStops.size(), 1u);
  const int readsDuringStop = rig.reads;
  // Clears dictation, so that the unfinished stop alone can be what keeps the detector from being
  // asked.
  rig.dictating = false;
  rig.pass(10);
  EXPECT_EQ(rig.reads, readsDuringStop);
  rig.c().showFinishCard(MeetingFinishCard{"Weekly", "5 min", {}, {}, 7});
  EXPECT_EQ(rig.take(), "saved Weekly || recording finished card");
  // The finish card by itself ends the busy state: the stop has not been answered yet at this
  // point.
  EXPECT_FALSE(rig.c().isPillBusy());
  EXPECT_FALSE(rig.c().recordingSessionID);
  rig.pendingStops.at(0)();
  rig.clock.runPending();
  rig.panel.onOpenNote(7);
  EXPECT_EQ(rig.openedNotes, std::vector<std::int64_t>{7});
  // The card stays 30 s, then the first step after it hides the panel.
  rig.pass(28);
  EXPECT_EQ(rig.take(), "");
  rig.pass(3);
  EXPECT_EQ(rig.take(), "hide");
}

TEST(GoogleMeetRecordingCoordinator, TheUsersStopIsAwaitedApartAndPausesTheSteps) {
  CoordinatorRig rig;
  rig.settings.set("meetAutoRecordEnabled", true);
  rig.mic = {coordZoom};
  rig.launch();
  // Automatic recording: no prompt and no prompt line.
  EXPECT_EQ(rig.take(), "starting || " + coordZoomStart);
  rig.answerStart(true);
  rig.take();
  rig.panel.onStop();
  rig.panel.onStop(); // once only
  EXPECT_EQ(rig.take(), "processing || stop reason=user");
  rig.clock.runPending();
  ASSERT_EQ(rig.pendingStops.size(), 1u);
  const int reads = rig.reads;
  rig.pass(5);
  EXPECT_EQ(rig.reads, reads); // processing pauses the steps without a detector call
  // Ends the processing state when no finish card will come, and traces why.
  rig.c().stopAbandoned();
  // Processing paused the steps, which suspended the state machine.
  EXPECT_EQ(rig.take(), "hide || suspend | stop abandoned reason=no-capture");
  EXPECT_FALSE(rig.c().isPillBusy());
  rig.c().stopAbandoned(); // nothing to clear
  EXPECT_EQ(rig.take(), "");
}

TEST(GoogleMeetRecordingCoordinator, ARequestWithoutALiveMeetingIsDroppedAndThePanelHides) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.launch();
  rig.take();
  rig.mic.clear();
  rig.pass(8);
  rig.take();
  // The first step without the microphone falls at second 1, and the meeting ends at second 9, 8 s
  // later.
  rig.pass(1);
  ASSERT_FALSE(rig.c().fusion.live);
  EXPECT_EQ(rig.take(), "hide || end platform=zoom app=us.zoom.xos reason=input-off");
  // This prompt has no live meeting behind it, so pressing its button leaves a request that the
  // next step must drop rather than keep for a later meeting.
  rig.panel.showPrompt("left over");
  rig.take();
  rig.panel.onStart();
  rig.pass(1);
  EXPECT_EQ(rig.take(), "hide");
  EXPECT_FALSE(rig.c().startRequested);
  EXPECT_TRUE(rig.pendingStarts.empty());
}

TEST(GoogleMeetRecordingCoordinator, FailedStartsShowTheirMessageOnlyWhenNoneIsUp) {
  // `hasOnStart` false leaves the coordinator without a callback, which counts as a refused start.
  // With `ownMessage` the callback shows its own message before it answers false, and the general
  // one must not replace it.
  struct Case {
    const char* name;
    bool hasOnStart;
    bool ownMessage;
    std::string expected;
  };
  const std::string didNotStart =
      "message Recording did not start / Use Recording \u2192 Record Meeting to try again. || "
      "message kind=recording-did-not-start";
  const Case cases[] = {
      {"refused", true, false, didNotStart},
      {"no callback", false, false, didNotStart},
      {"own message", true, true,
       "message Finish your voice note first / Stop dictation. || "
       "message kind=finish-your-voice-note-first"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CoordinatorRig rig;
    rig.settings.set("meetAutoRecordEnabled", true);
    rig.mic = {coordZoom};
    if (!k.hasOnStart)
      rig.coordinator->onStart = nullptr;
    else if (k.ownMessage)
      rig.coordinator->onStart = [&rig](std::function<void(bool)> done) {
        rig.c().showMessage("Finish your voice note first", "Stop dictation.");
        done(false);
      };
    else
      rig.coordinator->onStart = [](std::function<void(bool)> done) { done(false); };
    // In these cases the start fails on the spot, so the message is up before the clock moves and
    // its 12 s count from second 0.
    rig.launch();
    rig.panel.calls.erase(rig.panel.calls.begin()); // "starting"
    rig.traces.erase(rig.traces.begin());           // the start decision
    EXPECT_EQ(rig.take(), k.expected);
    EXPECT_FALSE(rig.c().isPillBusy());
    // Up for 12 s: the first step after it hides the message.
    rig.pass(11);
    EXPECT_EQ(rig.take(), "");
    rig.pass(1);
    EXPECT_EQ(rig.take(), "hide");
  }
}

TEST(GoogleMeetRecordingCoordinator, AMessageSuppressesThePromptedMeetingWhichComesBackAfterIt) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.launch();
  rig.take();
  rig.c().showMessage("Meeting recording needs setup", "Sign in.");
  EXPECT_EQ(rig.take(), "message Meeting recording needs setup / Sign in. || "
                        "message kind=meeting-recording-needs-setup");
  // The key is "app|" and the bundle identifier. While it is listed the steps leave the meeting's
  // prompt down and the message up.
  EXPECT_EQ(rig.c().fusion.suppressed.count("app|us.zoom.xos"), 1u);
  rig.pass(11);
  EXPECT_EQ(rig.take(), "");
  rig.pass(1);
  // The step that hides the message at 12 s also brings the prompt back. No trace line comes with
  // it, as when a lost prompt is shown again.
  EXPECT_EQ(rig.take(), "hide | " + coordZoomPrompt);
}

TEST(GoogleMeetRecordingCoordinator, AnUntrustedDetectorAsksForSetupForThirtySeconds) {
  CoordinatorRig rig;
  // A browser's meeting is found through the detector, unlike that of a native application, so its
  // missing permission has to be told to the user.
  rig.mic = {{7, "com.google.Chrome", MicRole::browser()}};
  rig.reading.trusted = false;
  rig.launch();
  EXPECT_EQ(rig.take(), "message Meet detection is off / Enable it in Recording \u2192 Google Meet "
                        "Setup [Open setup] || message kind=meet-detection-is-off");
  rig.pass(29);
  EXPECT_EQ(rig.take(), "");
  // The action hides the message and shows the setup status.
  rig.untrusted = true;
  rig.chooseEnable = true;
  // The action asks readUntracked, gets false and shows the alert; choosing to enable then leads
  // to one permission request.
  rig.panel.onAction();
  rig.clock.runPending();
  EXPECT_EQ(rig.take(), "hide");
  ASSERT_EQ(rig.alerts.size(), 1u);
  EXPECT_EQ(rig.alerts[0].messageText, "Google Meet needs setup");
  EXPECT_TRUE(rig.alerts[0].offersEnable);
  EXPECT_EQ(rig.permissionAsks, 1);
  // The message still had 1 s of its 30 s left, and that deadline has to go with it.
  EXPECT_FALSE(rig.c().pill.messageDeadline);
}

TEST(GoogleMeetRecordingCoordinator, TheDetectorsSilenceIsTracedOnceEachWay) {
  CoordinatorRig rig;
  rig.reading = {CoordObservation::unknown(), true, true};
  rig.launch();
  rig.pass(3);
  // One line stands for the whole run of silent readings; the next one is due when the detector
  // answers again.
  EXPECT_EQ(rig.take(), " || detector no-reply");
  rig.reading.timedOut = false;
  rig.pass(3);
  EXPECT_EQ(rig.take(), " || detector replying");
}

TEST(GoogleMeetRecordingCoordinator, DictationPausesWithoutADetectorCallAndIsRecheckedAfterIt) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.dictating = true;
  rig.launch();
  rig.pass(2);
  EXPECT_EQ(rig.reads, 0);
  EXPECT_EQ(rig.take(), " || suspend");
  // Dictation starts while the detector is asked: the step ends without a decision.
  rig.dictating = false;
  // Holding the answer stops the step between its question and its decision, where dictation can
  // then begin.
  rig.holdReads = true;
  rig.pass(1);
  ASSERT_EQ(rig.heldReads.size(), 1u);
  rig.dictating = true;
  rig.heldReads[0]();
  EXPECT_EQ(rig.take(), "");
  EXPECT_FALSE(rig.c().fusion.live);
}

TEST(GoogleMeetRecordingCoordinator, SleepSuspendsAndTheNextStepAfterWakingResumes) {
  CoordinatorRig rig;
  rig.mic = {coordZoom};
  rig.launch();
  rig.take();
  rig.sleepHook();
  rig.clock.runPending();
  EXPECT_EQ(rig.take(), "hide || suspend");
  EXPECT_TRUE(rig.c().suspended);
  rig.pass(3);
  // The steps taken while asleep neither repeat the suspend line nor show the prompt.
  EXPECT_EQ(rig.take(), "");
  rig.wakeHook();
  rig.pass(1);
  // The meeting still holds the microphone: it stays live and its prompt comes back.
  EXPECT_EQ(rig.take(), coordZoomPrompt + " || resume");
  rig.c().stopDetection();
  EXPECT_EQ(rig.observersRemoved, 1);
  EXPECT_FALSE(rig.c().isRunning());
  const int reads = rig.reads;
  rig.pass(5);
  EXPECT_EQ(rig.reads, reads);
}

// A preview nobody answers goes by itself, and one still up goes when the user signs out.
TEST(GoogleMeetRecordingCoordinator, AnUnansweredPreviewGoesAfterItsTimeOrWithTheSession) {
  CoordinatorRig rig;
  rig.launch();
  rig.c().preview();
  rig.take();
  rig.pass(GoogleMeetRecordingCoordinator::previewSeconds - 1);
  EXPECT_TRUE(rig.c().isPreviewing());
  EXPECT_TRUE(rig.panel.preview);
  rig.pass(1);
  EXPECT_FALSE(rig.c().isPreviewing());
  EXPECT_FALSE(rig.panel.preview);
  EXPECT_NE(rig.take().find("hide"), std::string::npos);
  EXPECT_TRUE(rig.c().isRunning());

  // Answered and shown again: the first one's time does not end the second.
  rig.c().preview();
  rig.pass(GoogleMeetRecordingCoordinator::previewSeconds / 2);
  rig.panel.onCancel();
  rig.c().preview();
  // The first preview would have run out by now: half and half plus one is a second past its
  // limit. The second is little more than half through.
  rig.pass(GoogleMeetRecordingCoordinator::previewSeconds / 2 + 1);
  EXPECT_TRUE(rig.c().isPreviewing());
  rig.take();
  rig.c().endPreviewIfShown();
  EXPECT_FALSE(rig.c().isPreviewing());
  EXPECT_NE(rig.take().find("hide"), std::string::npos);
  rig.c().endPreviewIfShown(); // nothing left to end
  EXPECT_EQ(rig.take(), "");
}

TEST(GoogleMeetRecordingCoordinator, APreviewRecordsNothingAndRestartsDetectionAfterwards) {
  CoordinatorRig rig;
  rig.launch();
  rig.c().preview();
  EXPECT_EQ(rig.take(), "prompt Preview \u00b7 no audio captured");
  EXPECT_TRUE(rig.panel.preview);
  EXPECT_TRUE(rig.panel.key);
  EXPECT_FALSE(rig.c().isRunning());
  const int reads = rig.reads;
  rig.pass(3);
  EXPECT_EQ(rig.reads, reads);
  rig.panel.onStart();
  rig.panel.onStop();
  // During a preview the buttons have callbacks of their own: they change the panel, trace nothing
  // and leave no start waiting.
  EXPECT_EQ(rig.take(), "recording | message Preview complete / No audio was recorded.");
  EXPECT_TRUE(rig.pendingStarts.empty());
  rig.panel.onDismissError();
  EXPECT_FALSE(rig.panel.preview);
  EXPECT_TRUE(rig.c().isRunning());
  rig.clock.runPending();
  // Ending the preview starts detection again, and its first step reads the detector without the
  // clock moving.
  EXPECT_EQ(rig.reads, reads + 1);
  // The normal callbacks are back.
  rig.mic = {coordZoom};
  rig.pass(1);
  rig.take();
  rig.panel.onCancel();
  EXPECT_EQ(rig.take(), "hide || prompt declined");
}

TEST(GoogleMeetRecordingCoordinator, CallbacksAfterTheCoordinatorIsGoneDoNothing) {
  CoordinatorRig rig;
  rig.launch();
  auto sleep = rig.sleepHook;
  rig.coordinator.reset();
  // Destruction removes the sleep observer without a call to stopDetection.
  EXPECT_EQ(rig.observersRemoved, 1);
  // The panel outlives the coordinator and keeps the callbacks it was given, so they have to
  // notice that their target is gone.
  rig.panel.onStart();
  rig.panel.onCancel();
  rig.panel.onStop();
  rig.panel.onAction();
  rig.panel.onOpenNote(3);
  sleep();
  rig.pass(5);
  EXPECT_TRUE(rig.panel.calls.empty());
  EXPECT_TRUE(rig.openedNotes.empty());
}

// Each missing piece is said as what the user can do on this computer.
TEST(GoogleMeetRecordingCoordinator, TheSetupAlertSaysWhatToDoForWhatIsMissing) {
  using Checks = GoogleMeetRecordingCoordinator::SetupChecks;
  const std::string ready =
      "Join a call and the top centre of the screen asks whether to record it. Zoom and Teams for "
      "Linux are recognised by the microphone alone; a call in a browser also needs the meeting's "
      "address, which Orvindle reads through the desktop's accessibility support.";
  const std::string head = "To record calls on this computer, ";
  struct Case {
    bool trusted;
    Checks checks;
    GoogleMeetRecordingCoordinator::SetupAlert alert;
  };
  // Enabling is offered for missing accessibility support. Other gaps are joined with "; " in the
  // order microphone, sound output, speech model, and by themselves do not offer it.
  const Case cases[] = {
      {true, {true, true, true}, {"Google Meet detection is ready", ready, false}},
      {false,
       {true, true, true},
       {"Google Meet needs setup",
        head + "turn on the desktop's accessibility support with Enable Meet Detection\u2026 (it "
               "lets Orvindle read the meeting's page in your browser).",
        true}},
      {true,
       {false, false, false},
       {"Google Meet needs setup",
        head +
            "plug in a microphone, or choose one in the desktop's Sound settings; choose a sound "
            "output in the desktop's Sound settings (its monitor records the other side); let the "
            "Whisper speech model finish downloading (Orvindle's Dictation page shows it).",
        false}},
  };
  for (const auto& k : cases) {
    const auto alert = GoogleMeetRecordingCoordinator::setupAlert(k.trusted, k.checks);
    EXPECT_EQ(alert, k.alert);
    for (const char* foreign : {"Ambrelle", "FaceTime"})
      EXPECT_EQ(alert.informativeText.find(foreign), std::string::npos) << foreign;
  }
}

TEST(GoogleMeetRecordingCoordinator, PromptLinesAndTraceValuesFollowTheSessionCode) {
  // A name needs a valid code, not just a known start: "meet/nonsense" falls back to "Meeting".
  const std::pair<std::string, std::string> lines[] = {
      {"meet/abc-defg-hij", "Google Meet"}, {"zoom/app", "Zoom"},
      {"teams/web", "Microsoft Teams"},     {"facetime/app", "FaceTime"},
      {"meet/nonsense", "Meeting"},
  };
  for (const auto& [code, name] : lines)
    EXPECT_EQ(GoogleMeetRecordingCoordinator::promptLine(code),
              name + " call found. Nothing records until you say so.");
  // The trace keeps the part before the slash, and a code that names no platform gives "-".
  EXPECT_EQ(GoogleMeetRecordingCoordinator::traceValue("teams/app"), "teams");
  EXPECT_EQ(GoogleMeetRecordingCoordinator::traceValue("nothing"), "-");
}

} // namespace
} // namespace orv
