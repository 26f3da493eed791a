/*
 * Drives a FloatingPanelController through whole dictation takes, from the press to the closing of
 * the panel, and checks what its collaborators were asked to do and in which order. The doubles
 * and the log sink append to one shared trace and keep the completions they are given, so a test
 * decides when the recorder, the transcriber, the style question, the rewrite or the action scan
 * answers. Time is a ManualClock that also serves as the executor, moved by hand with after and
 * runPending. The fixtures build on each other: the base one has a delivery double,
 * TakeDeliveryTest the real paste service over scripted desktop parts, StyledTakeTest a scripted
 * rewrite and FollowUpTest a scripted scan. Helpers must be called in the order of a real take:
 * show, began, stopRecording, captured, then text or fails.
 */
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/panel/FirstUseStyleQuestion.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "app/dictation/panel/ScriptedUndoKeyMonitors.h"
#include "app/dictation/panel/TakeDeliveryOrder.h"
#include "app/dictation/take/PanelTexts.h"
#include "app/dictation/text/CloudFailed.h"
#include "app/dictation/transcription/TraceLog.h"
#include "app/meetings/actions/SpokenTimeParser.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/ScriptedFirstUsePanel.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/ScriptedPasteKeys.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace orv {
namespace {

using Trace = std::vector<std::string>;
using Controller = FloatingPanelController;

// Tells the cues apart by their length alone, so the names in the trace hold only while the
// player's buffers differ in size. A length that matches none of the three compared buffers is
// written as "cue:error".
class Cues final : public CueOutput {
public:
  // The player is reached through a reference to the fixture's pointer, because this output is
  // built before the player that owns it. Nothing may be played until the fixture has set that
  // pointer.
  Cues(Trace& t, DictationSoundPlayer*& p) : trace(t), player(p) {}
  void start() override {}
  bool isRunning() const override { return true; }
  void play(const std::vector<float>& s) override {
    const char* name = s.size() == player->startBuffer.size()    ? "cue:start"
                       : s.size() == player->stopBuffer.size()   ? "cue:stop"
                       : s.size() == player->cancelBuffer.size() ? "cue:cancel"
                                                                 : "cue:error";
    trace.push_back(name);
  }
  void stop() override {}
  Trace& trace;
  DictationSoundPlayer*& player;
};

// Holds the completions of a start and of a stop until the fixture's began and captured call them.
// `recording` turns true in began and not in startRecording, so a test can act while the
// microphone is still starting.
class ScriptedRecorder final : public Controller::Recorder {
public:
  explicit ScriptedRecorder(Trace& t) : trace(t) {}
  void startRecording(std::function<void(Controller::StartOutcome)> done) override {
    trace.push_back("rec.start");
    starting = std::move(done);
  }
  // The flag falls at once but the audio comes later. Between the two, a filled `stopping` is what
  // marks a stop in progress, and whenStopped relies on it.
  void stopRecording(std::function<void(std::optional<Controller::RecordingResult>)> d) override {
    trace.push_back("rec.stop");
    recording = false;
    stopping = std::move(d);
  }
  // A start that was not answered yet stays in `starting`, so a test can still let the capture
  // begin after the take was cancelled.
  void cancelRecording() override {
    trace.push_back("rec.cancel");
    recording = false;
  }
  void deleteRecordingFile() override { trace.push_back("rec.delete"); }
  // Traced under the same name as the deletion above, so a count of "rec.delete" covers both ways
  // of removing the audio.
  void deleteTakeFile(const std::filesystem::path&) override { trace.push_back("rec.delete"); }
  // Runs `then` at once when no stop is in progress, otherwise queues it for captured. This is how
  // a second take's start waits for the first take's audio.
  void whenStopped(std::function<void()> then) override {
    if (!stopping)
      return then();
    afterStop.push_back(std::move(then));
  }
  bool isRecording() const override { return recording; }
  // The tokens are fixed: 1 for the duration limit and 2 for the time. The double has room for one
  // subscriber of each kind, and a later subscription replaces the earlier.
  int subscribeMaxDuration(std::function<void()> f) override {
    maxDuration = std::move(f);
    return 1;
  }
  int subscribeRecordingTime(std::function<void(double)> f) override {
    time = std::move(f);
    return 2;
  }
  void unsubscribe(int token) override {
    if (token == 1)
      maxDuration = nullptr;
    else
      time = nullptr;
  }

  Trace& trace;
  bool recording = false;
  std::function<void(Controller::StartOutcome)> starting;
  std::function<void(std::optional<Controller::RecordingResult>)> stopping;
  std::vector<std::function<void()>> afterStop; // starts waiting for the stop
  std::function<void()> maxDuration;
  std::function<void(double)> time;
};

// Keeps a completion twice: `pending` is the latest one, used by text and fails, and `calls` has
// one for each take in order, so that tests with two takes can answer the second before the first.
class ScriptedTranscriber final : public Controller::Transcriber {
public:
  explicit ScriptedTranscriber(Trace& t) : trace(t) {}
  void resetLiveFallback() override {}
  void prepareLiveTranscription() override {}
  void startLiveTranscription() override {}
  void stopLiveTranscription() override {}
  void transcribe(const Controller::RecordingResult&, std::optional<NoteSourceContext>,
                  std::function<void(Outcome)> done) override {
    trace.push_back("transcribe");
    // Copied here before it is moved into `calls` on the next line; the other way round `pending`
    // would be left without a usable function.
    pending = done;
    calls.push_back(std::move(done));
  }
  LiveTextSubscription
  observeLiveTranscript(std::function<void(const std::string&)> changed) override {
    live = std::move(changed);
    // The subscription is a bare shared pointer: its value means nothing, its lifetime is the
    // listening. When the controller lets go of it the weak pointer expires, publish falls silent,
    // and tests read the same expiry as proof that live listening has ended.
    auto subscription = std::make_shared<int>(0);
    liveSubscription = subscription;
    return subscription;
  }
  // Publishes a live text to the subscriber, if one still listens.
  void publish(const std::string& text) const {
    if (!liveSubscription.expired())
      live(text);
  }
  Trace& trace;
  std::function<void(Outcome)> pending;
  std::vector<std::function<void(Outcome)>> calls; // every take's, in order
  std::function<void(const std::string&)> live;
  std::weak_ptr<void> liveSubscription;
};

// `keys` mirrors who has the keyboard: filled while the controller has taken it, null once it was
// released. Tests press keys through it and check it for null to see that nothing is left to
// answer.
class PanelDouble final : public Controller::Panel {
public:
  explicit PanelDouble(Trace& t) : trace(t) {}
  void show(FloatingPanelViewModel&) override { visible = true; }
  bool isVisible() const override { return visible; }
  bool hasAnchor() const override { return anchored; }
  std::optional<PanelAnchor> anchor() const override {
    return anchored ? std::optional(placed) : std::nullopt;
  }
  void reframeStandard() override { trace.push_back("panel.reframe"); }
  void releaseKeyboard() override { keys = nullptr; }
  bool takeKeyboard(std::function<bool(uint16_t)> onKeyDown) override {
    keys = std::move(onKeyDown);
    return true;
  }
  bool usesNotch() const override { return notch; }
  PanelAnchor placed{700, 80, {0, 40, 1440, 836}};
  // Closes within the call, with no animation time, so the moments at which tests expect
  // "dismissed" are the controller's own delays and nothing else.
  void fadeOut(std::function<void()> closed) override {
    visible = false;
    closed();
  }
  Trace& trace;
  std::function<bool(uint16_t)> keys;
  bool notch = false;
  bool visible = false;
  bool anchored = true;
};

// Answers within deliver when `outcome` is set. With no outcome the completion waits in `pending`,
// which stands for a desktop that is still asking its user.
class DeliveryDouble final : public Controller::Delivery {
public:
  explicit DeliveryDouble(Trace& t) : trace(t) {}
  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    trace.push_back("deliver:" + text);
    if (outcome)
      done(*outcome);
    else
      pending = std::move(done);
  }
  // None: the outcome waits in `pending` (the desktop's question is open).
  std::optional<DeliveryOutcome> outcome = DeliveryOutcome::pasted;
  std::function<void(DeliveryOutcome)> pending;
  void copyToPasteboard(const std::string& text) override { trace.push_back("copy:" + text); }
  std::optional<std::string> manualPasteKeys() override { return pasteKeys; }
  std::optional<std::string> pasteKeys = "Ctrl+V"; // none: the window in front is not known
  Trace& trace;
};

class FloatingPanelControllerTest : public ::testing::Test {
public: // the rows of the timeline table drive the fixture
  // The sink writes log lines into the same trace as the doubles, so a row can check a log line's
  // place among the calls around it.
  FloatingPanelControllerTest() {
    Log::setSink([this](const std::string& l) { trace.push_back(l); });
    player = std::make_unique<DictationSoundPlayer>(DictationSoundPlayer::Environment{
        clock, clock, [] { return true; }, std::make_unique<Cues>(trace, playerPtr)});
    // Set right after the player exists, since the cue output above reads it on its first play.
    playerPtr = player.get();
    // The source is a fixed "Notes" context here. Fixtures that need another source, a workspace
    // or more services build a controller of their own over this one.
    controller = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Notes", std::nullopt, std::nullopt});
        }});
    controller->onRecordingStarted = [this] { trace.push_back("started"); };
    controller->onRecordingStopped = [this] { trace.push_back("stopped"); };
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
  }
  // The sink captures `this`, so it is taken away before the members are destroyed; a line logged
  // during their destruction must not reach the trace.
  ~FloatingPanelControllerTest() override { Log::setSink({}); }

  void show(FloatingPanelMode mode = FloatingPanelMode::quick) {
    // `false` makes it a plain take, not matched to the application in front. runPending then lets
    // the start reach the recorder, so `starting` is filled when this returns.
    controller->showPanel(mode, false);
    clock.runPending();
  }
  // Needs a start that is waiting: with `starting` empty the call throws std::bad_function_call.
  // The flag is set first, so that the controller finds the recorder recording when the outcome
  // arrives.
  void began() {
    recorder.recording = true;
    std::exchange(recorder.starting, nullptr)(Controller::StartOutcome{});
    clock.runPending();
  }
  // Answers the stop with 320 zero bytes and the given peak. `stopping` is emptied before the call
  // and the queued starts run after it, so a take that waited for the microphone starts once the
  // earlier one has its audio.
  void captured(float peak) {
    std::exchange(recorder.stopping, nullptr)(
        Controller::RecordingResult{std::vector<uint8_t>(320), folder.path() / "take.m4a", peak});
    for (auto& start : std::exchange(recorder.afterStop, {}))
      start();
    clock.runPending();
  }
  // Answers the latest transcription. exchange clears `pending` before the call, so a retry made
  // from within the callback can store its own completion without having it wiped afterwards.
  void text(std::string t) {
    std::exchange(transcriber.pending, nullptr)({std::move(t)});
    clock.runPending();
  }
  // The message is part of the log line "Transcription failed: server said no" that rows compare
  // whole, so changing it here changes their expected traces.
  void fails(Controller::Transcriber::Failure f = Controller::Transcriber::Failure::other) {
    std::exchange(transcriber.pending, nullptr)({std::nullopt, f, "server said no"});
    clock.runPending();
  }
  void after(double s) { clock.advanceSeconds(s); }
  // A take recorded for a moment and stopped, its audio handed back with `peak`.
  void recordedTake(bool paste, float peak = -20,
                    FloatingPanelMode mode = FloatingPanelMode::quick) {
    // With the default peak of -20 the take ends in the processing state with its transcription
    // waiting. With -45 or lower it is dropped as silent and there is nothing for text to answer.
    show(mode);
    began();
    recordFor();
    controller->stopRecording(paste);
    captured(peak);
  }
  // Skips the start cue's own 110 ms and the 65 ms cue spacing.
  void recordFor() { after(0.2); }

  // Members are destroyed in reverse order, so the controller goes first and the trace, to which
  // the doubles refer, goes last. Members of a derived fixture go before all of these, which is
  // why some of those fixtures reset the controller by hand.
  Trace trace;
  ManualClock clock;
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  DictationSoundPlayer* playerPtr = nullptr;
  std::unique_ptr<DictationSoundPlayer> player;
  ScriptedRecorder recorder{trace};
  ScriptedTranscriber transcriber{trace};
  PanelDouble panel{trace};
  DeliveryDouble delivery{trace};
  std::shared_ptr<Controller> controller;
};

// One timeline: the script is run on the fixture, then the final state and the whole trace are
// compared. An extra or missing line fails the row, as does one out of place.
struct Row {
  const char* name;
  std::function<void(FloatingPanelControllerTest&)> script;
  FloatingPanelState state;
  Trace trace;
};

// The 320 bytes and the peak of -20 come from captured, as most rows call it; the log prints the
// peak with one decimal.
const char* kCaptured = "[FloatingPanel] Audio captured: 320 bytes, peak -20.0 dBFS";
const char* kCancelled = "[FloatingPanel] Take cancelled: undo brings it back for 2 s";
const char* kUndone = "[FloatingPanel] Cancel undone: the take comes back for review";
const char* kReview = "[FloatingPanel] Up for review: confirming pastes it";

TEST_F(FloatingPanelControllerTest, ATakeFromKeyToFinish) {
  using S = FloatingPanelState;
  using F = FloatingPanelControllerTest;
  const Row rows[] = {
      {"key up while starting: dismissed, a late capture is cancelled",
       [](F& f) {
         // The key goes up before the recorder has answered. "started" is absent from the trace:
         // the take was never said to have begun, although the capture came up later.
         f.show();
         f.controller->stopRecording(true);
         f.began();
       },
       S::recording,
       {"cue:start", "rec.start", "rec.cancel", "dismissed"}},
      {"a spoken take is pasted; a second key-up does nothing",
       [](F& f) {
         // The second stopRecording falls into a take that is already stopping, and the trace
         // still has one "stopped" and one "rec.stop".
         f.show();
         f.began();
         f.recordFor();
         f.controller->stopRecording(true);
         f.controller->stopRecording(true);
         f.captured(-20);
         f.text("hello there");
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "rec.delete", "deliver:hello there"}},
      {"peak -45.0 is dropped",
       [](F& f) {
         // The limit itself counts as silence: -45.0 is dropped here while -44.9 in the next row
         // is transcribed. The 1.1 s let the no-speech notice run out, which gives the final
         // "dismissed".
         f.recordedTake(true, -45.0f);
         f.after(1.1);
       },
       S::noSpeech,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop",
        "[FloatingPanel] Audio captured: 320 bytes, peak -45.0 dBFS",
        "[FloatingPanel] No speech in take (peak -45 dBFS) \u2014 dropping", "rec.delete",
        "dismissed"}},
      {"peak -44.9 is transcribed",
       [](F& f) { f.recordedTake(true, -44.9f); },
       S::processing,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop",
        "[FloatingPanel] Audio captured: 320 bytes, peak -44.9 dBFS", "transcribe"}},
      {"a peak that is not a number is dropped",
       [](F& f) { f.recordedTake(true, NAN); },
       S::noSpeech,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop",
        "[FloatingPanel] Audio captured: 320 bytes, peak nan dBFS",
        "[FloatingPanel] No speech in take (peak nan dBFS) \u2014 dropping", "rec.delete"}},
      {"no result",
       [](F& f) {
         // The stop is answered without a recording, so there is nothing to transcribe or delete.
         // The panel closes while the state stays at processing.
         f.show();
         f.began();
         f.controller->stopRecording(true);
         std::exchange(f.recorder.stopping, nullptr)(std::nullopt);
         f.clock.runPending();
       },
       S::processing,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop",
        "[FloatingPanel] stopRecording returned nil", "dismissed"}},
      {"a failed start",
       [](F& f) {
         // Neither "started" nor "stopped" may appear, since no capture ever ran. The expected
         // line is built with the same description function as the log, so the wording can change
         // without touching this row.
         f.show();
         std::exchange(f.recorder.starting,
                       nullptr)(Controller::StartOutcome{RecordingError::startFailed});
         f.clock.runPending();
       },
       S::recording,
       {"cue:start", "rec.start",
        "[FloatingPanel] Failed to start recording: " + description(RecordingError::startFailed),
        "dismissed"}},
      {"no speech found in a take with sound: its card keeps the audio for Retry",
       [](F& f) {
         // The peak of -20 contradicts a transcriber that heard nothing, so the take is not thrown
         // away. The two "transcribe" entries with a single "rec.delete" after them show that
         // Retry used the same audio, which goes once the text is there.
         f.recordedTake(true);
         f.fails(Controller::Transcriber::Failure::emptyAudio);
         EXPECT_TRUE(f.controller->cameBackEmpty());
         EXPECT_TRUE(f.controller->viewModel.isExpanded);
         EXPECT_EQ(PanelTexts::displayText(f.controller->viewModel, ""),
                   Controller::cameBackEmptyText);
         f.after(60); // nothing closes the card but the user
         f.controller->retryFailed();
         f.text("there were words");
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe",
        "[FloatingPanel] On-device transcription found no speech, though the take had sound: "
        "its card offers Retry",
        "transcribe", "rec.delete", "deliver:there were words"}},
      {"no speech found in a cancelled take: dropped",
       [](F& f) {
         // The same answer from the transcriber as in the row above, but the user has cancelled,
         // so no card is offered. Cancelling directly after the stop cue also leaves "cue:cancel"
         // out of the trace.
         f.recordedTake(true);
         f.controller->cancelTake();
         f.fails(Controller::Transcriber::Failure::emptyAudio);
       },
       S::noSpeech,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", kCancelled,
        "[FloatingPanel] On-device transcription found no speech \u2014 dropping", "rec.delete",
        "rec.delete"}},
      {"failure, retry (pasting as the stop said), then the text",
       [](F& f) {
         // The 0.1 s put the failure beyond the 65 ms cue spacing that follows "cue:stop"; this is
         // what lets "cue:error" sound.
         f.recordedTake(true);
         f.after(0.1);
         f.fails();
         EXPECT_EQ(f.controller->state(), S::error);
         EXPECT_TRUE(f.controller->viewModel.isExpanded);
         // The retry takes no paste argument: the choice made by recordedTake(true) is remembered,
         // so the second transcript is delivered and not shown for review.
         f.controller->retryFailed();
         f.text("second time lucky");
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "[FloatingPanel] Transcription failed: server said no", "cue:error",
        "transcribe", "rec.delete", "deliver:second time lucky"}},
      {"failure, discard",
       [](F& f) {
         // Discarding deletes the audio and closes the panel but leaves the state at error, so the
         // state alone does not tell whether a take is over.
         f.recordedTake(true);
         f.after(0.1);
         f.fails();
         f.controller->discardFailed();
       },
       S::error,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "[FloatingPanel] Transcription failed: server said no", "cue:error",
        "rec.delete", "dismissed"}},
      {"cancel while recording, undone within 2 s: reviewed, never pasted",
       [](F& f) {
         // Cancelling stops the recorder with "rec.stop", not "rec.cancel": the audio must come
         // back for an undo to have something to transcribe. The undo at 1.5 s lies within the 2 s
         // window, and the text is copied but never delivered.
         f.show();
         f.began();
         f.recordFor();
         f.controller->cancelTake();
         f.captured(-20);
         f.after(1.5);
         f.controller->undoCancel();
         f.clock.runPending();
         f.text("keep this");
         // This goes past the end of the original 2 s window, to show that the undone cancel no
         // longer closes the take.
         f.after(3);
         // The quick pill grows into the card that shows the text for review.
         EXPECT_EQ(f.controller->viewModel.mode.get(), FloatingPanelMode::standard);
         EXPECT_TRUE(f.controller->viewModel.isExpanded.get());
       },
       S::reviewing,
       {"cue:start", "rec.start", "started", kCancelled, "stopped", "rec.stop", "cue:cancel",
        kUndone, "transcribe", "copy:keep this", kReview, "panel.reframe", "rec.delete"}},
      {"cancel while recording, after 2 s: closed, audio gone",
       [](F& f) {
         // At exactly 2.0 s the window is over: the audio is deleted, and the undoCancel that
         // follows finds nothing to bring back and adds no line.
         f.show();
         f.began();
         f.recordFor();
         f.controller->cancelTake();
         f.captured(-20);
         f.after(2.0);
         EXPECT_FALSE(f.controller->hasCancelledAudio());
         f.controller->undoCancel();
         f.clock.runPending();
       },
       S::cancelled,
       {"cue:start", "rec.start", "started", kCancelled, "stopped", "rec.stop", "cue:cancel",
        "rec.delete", "dismissed"}},
      {"cancel of pending text in review copies it; undo brings it back",
       [](F& f) {
         // The text is copied three times in the trace: when it goes up for review, when it is
         // cancelled and when the undo puts it up again. The 0.1 s leave room after the stop cue
         // for "cue:cancel".
         f.recordedTake(false, -20, FloatingPanelMode::standard);
         f.text("for review");
         f.after(0.1);
         f.controller->cancelTake();
         f.controller->undoCancel();
         f.clock.runPending();
         EXPECT_EQ(f.controller->pendingTranscript(), "for review");
       },
       S::reviewing,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "copy:for review", kReview, "rec.delete", kCancelled, "cue:cancel",
        "copy:for review", kUndone, kReview, "copy:for review"}},
      {"review then confirm delivers the pending text",
       [](F& f) {
         // A take stopped with false copies its text and waits; confirm is what turns it into a
         // delivery. The audio is already gone by then, as "rec.delete" stands before "deliver:".
         f.recordedTake(false, -20, FloatingPanelMode::standard);
         f.text("confirmed");
         f.controller->confirm();
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "copy:confirmed", kReview, "rec.delete", "deliver:confirmed"}},
      {"the latch only in quick recording",
       [](F& f) {
         // The latch in a take that is already standard changes nothing, so the single
         // "panel.reframe" belongs to the quick take. No time passes between the two shows, and
         // the expected trace has one "cue:start" for both.
         f.show(FloatingPanelMode::standard);
         f.began();
         f.controller->latchHandsFree();
         f.controller->dismissPanel();
         f.show(FloatingPanelMode::quick);
         f.began();
         f.controller->latchHandsFree();
         EXPECT_EQ(f.controller->viewModel.mode.get(), FloatingPanelMode::standard);
       },
       S::recording,
       {"cue:start", "rec.start", "started", "rec.cancel", "stopped", "dismissed", "rec.start",
        "started", "panel.reframe"}},
      {"the 1800 s signal stops with paste",
       [](F& f) {
         // The recorder's limit signal is fired by hand instead of waiting 1800 s. The stop is not
         // answered in this row, so the trace ends at "rec.stop" and the take stays in processing.
         f.show();
         f.began();
         f.recordFor();
         f.recorder.maxDuration();
       },
       S::processing,
       {"cue:start", "rec.start", "started",
        "[FloatingPanel] Max recording duration reached \u2014 stopping and transcribing",
        "stopped", "rec.stop"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FloatingPanelControllerTest* f = this;
    // Cleared before the old controller is replaced, so what the last row wrote does not count.
    // The replacement below takes its own hooks, since those set by the constructor belonged to
    // the old controller.
    trace.clear();
    controller = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Notes", std::nullopt, std::nullopt});
        }});
    controller->onRecordingStarted = [f] { f->trace.push_back("started"); };
    controller->onRecordingStopped = [f] { f->trace.push_back("stopped"); };
    controller->onDismiss = [f] { f->trace.push_back("dismissed"); };
    // Moves past the cue spacing left by the row before; without it the first "cue:start" of this
    // row could be held back.
    clock.advanceSeconds(1);
    row.script(*this);
    // Runs what the script's last step posted, such as the closing of the panel, so that a row
    // need not end with a runPending of its own.
    clock.runPending();
    EXPECT_EQ(controller->state(), row.state);
    EXPECT_EQ(trace, row.trace);
  }
}

// A take that was not pasted never says "Pasted": the pill names where its text is, and stays
// until the desktop has answered a question it asked about the paste keys.
TEST_F(FloatingPanelControllerTest, ATakeThatWasNotPastedSaysWhereItsTextIs) {
  // A case gives the outcome either at once or later. Both ways must end with the same delivery
  // and label, which is why the checks after the branch use `later` for every case.
  const struct {
    const char* name;
    std::optional<DeliveryOutcome> atOnce; // none: answered later with `later`
    DeliveryOutcome later;
    std::optional<std::string> label;
    std::optional<std::string> keys = "Ctrl+V"; // that paste in the window in front
  } cases[] = {
      {"pasted", DeliveryOutcome::pasted, DeliveryOutcome::pasted, std::nullopt},
      {"copied", DeliveryOutcome::copied, DeliveryOutcome::copied, "Copied: paste with Ctrl+V"},
      {"copied for a terminal", DeliveryOutcome::copied, DeliveryOutcome::copied,
       "Copied: paste with Ctrl+Shift+V", "Ctrl+Shift+V"},
      {"copied where no window is known", DeliveryOutcome::copied, DeliveryOutcome::copied,
       "Copied to the clipboard", std::nullopt},
      {"no clipboard", DeliveryOutcome::inNotes, DeliveryOutcome::inNotes, "Saved in Notes"},
      {"asked, then pasted", std::nullopt, DeliveryOutcome::pasted, std::nullopt},
      {"asked, then refused", std::nullopt, DeliveryOutcome::copied, "Copied: paste with Ctrl+V"},
  };
  // The cases share one controller, so each recordedTake also shows that a finished take leaves it
  // ready for the next. The trace is cleared because "dismissed" is searched for in it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    delivery.outcome = c.atOnce;
    delivery.pasteKeys = c.keys;
    recordedTake(true);
    text("hello there");
    ASSERT_EQ(controller->state(), FloatingPanelState::done);
    // While the desktop's question is open the take already counts as done, but its delivery is
    // marked as waiting and its label says so.
    if (!c.atOnce) {
      EXPECT_EQ(controller->viewModel.delivery.get(), DeliveryOutcome::waiting);
      EXPECT_EQ(controller->viewModel.pastedLabel.get(), std::string(Controller::askingLabel));
      after(30); // the panel waits for the answer, however long it takes
      EXPECT_TRUE(std::find(trace.begin(), trace.end(), "dismissed") == trace.end());
      std::exchange(delivery.pending, nullptr)(c.later);
    }
    EXPECT_EQ(controller->viewModel.delivery.get(), c.later);
    EXPECT_EQ(controller->viewModel.pastedLabel.get(), c.label);
    // One second is enough for a pasted take to close and too short for the others; 2.5 s in all
    // is enough for every case. The check between the two tells the two delays apart.
    after(1.0);
    const bool gone = std::find(trace.begin(), trace.end(), "dismissed") != trace.end();
    EXPECT_EQ(gone, c.later == DeliveryOutcome::pasted) << "a text not pasted is read first";
    after(1.5);
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "dismissed") != trace.end());
  }
}

TEST_F(FloatingPanelControllerTest, OnlyTheHighestMilestoneIsDeferred) {
  // The recorder reports 30, 61, 181, 301 and 302 s. The reports pass one, three and five minutes
  // in turn, and each milestone replaces the one before, so five minutes is what remains.
  show();
  began();
  for (double s : {30.0, 61.0, 181.0, 301.0, 302.0})
    recorder.time(s);
  EXPECT_EQ(controller->deferredMilestone(), Controller::RecordingMilestone::five);

  // The milestone belongs to its take and goes with it. The second take runs to 400 s, past all
  // three marks, and still has none, because the celebration needs the place of a panel.
  controller->dismissPanel();
  EXPECT_EQ(controller->deferredMilestone(), std::nullopt);
  panel.anchored = false; // a take without a placed panel records none
  show();
  began();
  recorder.time(400);
  EXPECT_EQ(controller->deferredMilestone(), std::nullopt);
}

TEST_F(FloatingPanelControllerTest, AHandledTakeCelebratesItsHighestMilestoneWithItsAnchor) {
  std::vector<std::pair<int, PanelAnchor>> celebrated;
  // The first pass delivers its text and the second cancels it after the same recording. The list
  // is shared by both passes, so its final size of one shows that the cancelled take celebrated
  // nothing.
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "delivered");
    Controller::Environment e{clock,
                              settings,
                              *player,
                              recorder,
                              transcriber,
                              panel,
                              delivery,
                              [] {
                                return std::optional(
                                    NoteSourceContext{"Notes", std::nullopt, std::nullopt}); }};
    e.celebrateMilestone = [&](int seconds, const PanelAnchor& anchor) {
      celebrated.emplace_back(seconds, anchor);
    };
    controller = std::make_shared<Controller>(e);
    show();
    began();
    // At 241 s the highest mark passed is three minutes, so the callback is given 180: the mark
    // itself, not the recorded length and not the earlier 60.
    for (double s : {61.0, 241.0})
      recorder.time(s);
    controller->stopRecording(true);
    captured(-20);
    if (cancelled)
      controller->cancelTake();
    else
      text("four minutes of words");
    clock.runPending();
  }
  ASSERT_EQ(celebrated.size(), 1u);
  EXPECT_EQ(celebrated[0].first, 180);
  EXPECT_EQ(celebrated[0].second, panel.placed);
}

// With auto-copy off the cancelled words stay within reach of an undo through cancelledTranscript,
// but the pasteboard must not see them at any step.
TEST_F(FloatingPanelControllerTest, AutoCopyOffKeepsCancelledTextOffThePasteboard) {
  settings.set("autoCopyEnabled", false);
  recordedTake(false, -20, FloatingPanelMode::standard);
  text("private words");
  controller->cancelTake();
  EXPECT_EQ(controller->cancelledTranscript(), "private words");
  // rfind with position 0 tests for a prefix: it gives 0 just when the line begins with "copy:". A
  // log line that mentions the word further on would not count.
  for (const auto& line : trace)
    EXPECT_NE(line.rfind("copy:", 0), 0u) << line;
}

// Dismissing a running take must tell both hooks exactly once. A second "stopped" or "dismissed"
// would show that the capture's end and the panel's end each reported the same event.
TEST_F(FloatingPanelControllerTest, ADoubleTapWhileTheTakeIsUpClosesIt) {
  show(FloatingPanelMode::standard);
  began();
  EXPECT_TRUE(controller->isPanelVisible());
  controller->dismissPanel();
  clock.runPending();
  EXPECT_FALSE(controller->isPanelVisible());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "stopped"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "dismissed"), 1);
}

TEST_F(FloatingPanelControllerTest, EachStartOfCaptureMakesTheCurrentTimeline) {
  // The log wants a shared executor, but the clock is a member of the fixture. The empty deleter
  // makes a shared pointer that does not own it, so releasing it leaves the clock alone.
  TraceLog log{[this] { return std::optional(folder.path() / "cmdfn-trace.log"); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  std::vector<std::shared_ptr<DictationTimeline>> made;
  auto makeController = [&] {
    // The environment's last entry is the factory for the timeline. `made` keeps what it returned,
    // so the test can compare the current timeline with each one by identity.
    auto c = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, {}, [&] {
          made.push_back(DictationTimeline::create({clock, clock, log}));
          return made.back();
        }});
    c->showPanel(FloatingPanelMode::quick, false);
    return c;
  };
  auto first = makeController();
  // Checked without running pending work, so the new timeline must be current by the time
  // showPanel returns; steps that follow the press are then stamped on the right take.
  EXPECT_EQ(DictationTimeline::current(), made.at(0));
  first->dismissPanel();
  auto second = makeController();
  EXPECT_EQ(DictationTimeline::current(), made.at(1)); // the earlier take's stamps stay its own
  // The current timeline is reached through a static call and outlives this test, while the
  // timelines made here refer to its clock and log. It is cleared before those go.
  DictationTimeline::setCurrent(nullptr);
}

// --- The first-use style question before a matched take ---

class ScriptedFirstUse final : public FirstUseStyleAsking {
public:
  // Questions and answers travel as type-erased values; here both hold a std::string, which the
  // casts below rely on. Another type would throw std::bad_any_cast.
  explicit ScriptedFirstUse(Trace& t) : trace(t) {}
  bool shouldAsk(const NoteSourceContext& source) override {
    trace.push_back("firstUse.shouldAsk:" + source.appName);
    return qualifies;
  }
  // The process id goes into the trace as "none" when there is no application. The completion is
  // kept, so a test can close the question while it is still being prepared.
  void askIfNeeded(const NoteSourceContext&, std::optional<int> pid,
                   std::function<void(std::optional<Ask>)> done) override {
    trace.push_back("firstUse.ask:" + (pid ? std::to_string(*pid) : std::string("none")));
    asking = std::move(done);
  }
  void present(const Ask& ask, const std::optional<Workspace::Application>& app,
               std::function<void(Answer)> completion) override {
    trace.push_back("firstUse.present:" + std::any_cast<std::string>(ask) + " over " +
                    (app ? app->localizedName.value_or("?") : std::string("none")));
    answering = std::move(completion);
  }
  void record(const Answer& answer, const Ask& ask) override {
    trace.push_back("firstUse.record:" + std::any_cast<std::string>(answer) + " for " +
                    std::any_cast<std::string>(ask));
  }
  // Forgets the answer's completion and returns the application that was in front before, to which
  // the take gives the focus back. A test that wants a late answer must copy the completion before
  // this.
  std::optional<Workspace::Application> close() override {
    trace.push_back("firstUse.close");
    answering = nullptr;
    return previous;
  }
  Trace& trace;
  bool qualifies = true;
  std::optional<Workspace::Application> previous;
  std::function<void(std::optional<Ask>)> asking;
  std::function<void(Answer)> answering;
};

class FirstUseQuestionTest : public FloatingPanelControllerTest {
public:
  // Replaces the base controller by one that knows a workspace, the question and a way to return
  // the focus. The id 4242 comes back in the expected traces as "firstUse.ask:4242".
  FirstUseQuestionTest() {
    const Workspace::Application mail{"Mail", "org.gnome.Evolution", 4242};
    workspace.setFrontmost(mail);
    firstUse.previous = mail;
    Controller::Environment env{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Mail", "org.gnome.Evolution", std::nullopt});
        }};
    env.workspace = &workspace;
    env.firstUse = &firstUse;
    env.returnFocus = [this](const Workspace::Application& app) {
      trace.push_back("focus:" + app.localizedName.value_or("?"));
    };
    controller = std::make_shared<Controller>(env);
    controller->onRecordingStarted = [this] { trace.push_back("started"); };
    controller->onRecordingStopped = [this] { trace.push_back("stopped"); };
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
  }
  // The controller is a member of the base class and would outlive the workspace declared here, so
  // it is released by hand. The recorder's waiting start goes first, because it can hold the take
  // alive.
  ~FirstUseQuestionTest() override { // the take watches `workspace`, which goes first
    recorder.starting = nullptr;
    controller.reset();
  }
  void matched() {
    controller->showMatchedPanel();
    clock.runPending();
  }
  // An empty optional means there is nothing to ask, which starts the take at once. exchange
  // clears the slot, so calling this twice for one preparation throws.
  void asked(std::optional<std::string> question) {
    std::optional<FirstUseStyleAsking::Ask> ask;
    if (question)
      ask = *question;
    std::exchange(firstUse.asking, nullptr)(ask);
    clock.runPending();
  }
  void answered(std::string answer) {
    auto completion = firstUse.answering; // a late answer still reaches the take
    completion(FirstUseStyleAsking::Answer(std::move(answer)));
    clock.runPending();
  }

  ScriptedWorkspace workspace;
  ScriptedFirstUse firstUse{trace};
};

// A press the take on screen holds back is logged with what holds it back, which is a failed
// take only when it failed.
TEST_F(FirstUseQuestionTest, WhatHoldsANewTakeBackIsSaid) {
  // The reasons are taken in the order a press could meet them: the question, the start, the
  // recording and a failure. The take is replaced halfway, since the question needs a matched take
  // and the rest a plain one.
  matched();
  EXPECT_FALSE(controller->canGiveWay());
  EXPECT_EQ(controller->whyNewTakeWaits(), "the first-use style question is open");
  controller->closeFirstUseAsk();
  clock.runPending();
  // This controller has neither workspace nor question; its takes go straight to the recorder.
  controller = std::make_shared<Controller>(Controller::Environment{
      clock, settings, *player, recorder, transcriber, panel, delivery, [] {
        return std::optional(NoteSourceContext{"Notes", std::nullopt, std::nullopt});
      }});
  show();
  EXPECT_EQ(controller->whyNewTakeWaits(), "the last take is still starting");
  began();
  EXPECT_EQ(controller->whyNewTakeWaits(), "the last take is still recording");
  recordFor();
  controller->stopRecording(true);
  captured(-20);
  // A stopped take whose text is being made can finish behind a new one. Once it has failed below,
  // that is no longer so, because its card is needed for the retry.
  EXPECT_TRUE(controller->wouldFinishBehind());
  controller->tellTakesStillFinishing(); // the bound of takes in flight was reached
  EXPECT_EQ(controller->viewModel.pressNotice.get(), Controller::stillFinishingNotice);
  fails();
  EXPECT_FALSE(controller->canGiveWay());
  EXPECT_EQ(controller->whyNewTakeWaits(), "the last one failed and waits for retry");
  EXPECT_FALSE(controller->wouldFinishBehind());
}

// The observer must be gone when the call returns, with no pending work run in between, since a
// quit may not run any. The second call shows that stopping twice is allowed.
TEST_F(FirstUseQuestionTest, QuittingStopsWatchingTheWorkspaceAtOnce) {
  show();
  ASSERT_GT(workspace.observerCount(), 0u);
  controller->stopObservingDesktop();
  EXPECT_EQ(workspace.observerCount(), 0u);
  controller->stopObservingDesktop(); // and again, harmlessly
  EXPECT_EQ(workspace.observerCount(), 0u);
}

// In each row the question is over at the end, so `asking` is false throughout; what differs is
// the trace, which shows whether the take went on to record or ended.
TEST_F(FirstUseQuestionTest, TheQuestionComesBeforeTheMatchedTake) {
  using F = FirstUseQuestionTest;
  struct FirstUseRow {
    const char* name;
    std::function<void(F&)> script;
    bool asking;
    Trace trace;
  };
  const FirstUseRow rows[] = {
      {"a destination that does not qualify starts the take at once",
       [](F& f) {
         // An unqualified destination is settled by shouldAsk alone: askIfNeeded is not reached
         // and recording starts in the same run of pending work.
         f.firstUse.qualifies = false;
         f.matched();
       },
       false,
       {"firstUse.shouldAsk:Mail", "cue:start", "rec.start"}},
      {"nothing to ask starts the take",
       [](F& f) {
         f.matched();
         f.asked(std::nullopt);
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.ask:4242", "cue:start", "rec.start"}},
      {"nothing is recorded until the answer, which starts the take",
       [](F& f) {
         // The answer is recorded before the start cue, so the chosen style is known by the time
         // the take listens. No recorder line stands before the answer.
         f.matched();
         f.asked("How should Mail sound?");
         f.answered("preset");
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.ask:4242",
        "firstUse.present:How should Mail sound? over Mail",
        "firstUse.record:preset for How should Mail sound?", "cue:start", "rec.start"}},
      {"the key-up closes the question, gives the focus back and ends the take",
       [](F& f) {
         f.matched();
         f.asked("q");
         // The return value tells whether there was a question to close, so a caller can tell a
         // key-up that ended the question from one that should end a recording. The second call
         // finds none.
         EXPECT_TRUE(f.controller->closeFirstUseAsk());
         EXPECT_FALSE(f.controller->closeFirstUseAsk());
         f.clock.runPending();
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.ask:4242", "firstUse.present:q over Mail",
        "firstUse.close", "focus:Mail", "dismissed"}},
      {"an answer after the question was closed changes nothing",
       [](F& f) {
         f.matched();
         f.asked("q");
         // Closing clears the double's copy, so the completion is kept here to play an answer that
         // was already on its way. It must neither record nor start anything.
         auto late = f.firstUse.answering;
         f.controller->cancelTake();
         f.clock.runPending();
         late(FirstUseStyleAsking::Answer(std::string("skip")));
         f.clock.runPending();
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.ask:4242", "firstUse.present:q over Mail",
        "firstUse.close", "focus:Mail", "dismissed"}},
      {"closed while being prepared: a late question is never shown",
       [](F& f) {
         // Closed between askIfNeeded and its answer. The question that then arrives leaves no
         // "firstUse.present" in the trace, so nothing appears for a take that is gone.
         f.matched();
         f.controller->dismissPanel();
         f.asked("q");
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.ask:4242", "firstUse.close", "focus:Mail",
        "dismissed"}},
      {"closed before the preparation began: nothing is asked",
       [](F& f) {
         // Without runPending the preparation is still only posted: shouldAsk has been called but
         // askIfNeeded has not. Closing now must stop the posted step, so no "firstUse.ask"
         // follows.
         f.controller->showMatchedPanel();
         EXPECT_TRUE(f.controller->closeFirstUseAsk());
         f.clock.runPending();
       },
       false,
       {"firstUse.shouldAsk:Mail", "firstUse.close", "focus:Mail", "dismissed"}},
  };
  // TestBody is pure virtual in the test framework, so an empty one makes the fixture an ordinary
  // object. Its constructor does all the set-up and points the log sink at its own trace, which is
  // the one compared.
  struct Fresh final : F { // each row starts from a take of its own
    void TestBody() override {}
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh f;
    row.script(f);
    EXPECT_EQ(f.controller->isAskingFirstUse(), row.asking);
    EXPECT_EQ(f.trace, row.trace);
  }
}

// The question's real controller behind the take: a question shown by a matched take, answered
// or closed by the key-up, over scripted screens, workspace and card.
class RealFirstUseQuestionTest : public FloatingPanelControllerTest {
public:
  // The question's controller works on the main executor, which is global, so the clock is put in
  // its place before anything else is made and taken out again as the destructor's last step.
  RealFirstUseQuestionTest() {
    MainExecutor::install(&clock);
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
    workspace.setFrontmost(notes);
    // The panel factory gives out the same scripted card each time, so `fronts` and `visible`
    // speak for all questions of the test.
    FirstUseStyleController::Environment env{
        settings,     clock,          clock,
        screens,      workspace,      pasteboard,
        personStyles, personalStyles, [this](FirstUseStyleController&) { return card; }};
    env.ownBundleIdentifier = "org.orvindle.Test";
    questions = std::make_unique<FirstUseStyleController>(std::move(env));
    question = std::make_unique<FirstUseStyleQuestion>(*questions);
    newTake();
  }
  // A take of its own, as each Ctrl+Fn press makes.
  void newTake() {
    // The stores, the workspace and the question are kept while the take is new; what the first
    // take left in the settings is therefore seen by the second. Only the dismissal is traced
    // here.
    Controller::Environment take{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Notes", "org.example.Notes", std::nullopt});
        }};
    take.workspace = &workspace;
    take.firstUse = question.get();
    take.returnFocus = [this](const Workspace::Application& app) { question->returnFocus(app); };
    controller = std::make_shared<Controller>(take);
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
  }
  // Goes from the user to the used: the take refers to the question adapter, the adapter to its
  // controller, and both run on the installed executor.
  ~RealFirstUseQuestionTest() override {
    recorder.starting = nullptr;
    controller.reset();
    question.reset();
    questions.reset();
    MainExecutor::install(nullptr);
  }
  void matched() {
    // Clears what the previous take wrote, so a comparison of the whole trace covers just the take
    // that starts here.
    trace.clear();
    controller->showMatchedPanel();
    clock.runPending();
  }

  Workspace::Application notes{std::string("Notes"), std::string("org.example.Notes"), 4242};
  ScriptedScreens screens;
  ScriptedWorkspace workspace;
  ScriptedPasteboard pasteboard;
  PersonStyleStore personStyles{folder.path(), settings,
                                [](const std::string&) { return std::nullopt; }, clock};
  PersonalStyleStore personalStyles{folder.path(), settings, clock};
  std::shared_ptr<ScriptedFirstUsePanel> card = std::make_shared<ScriptedFirstUsePanel>();
  std::unique_ptr<FirstUseStyleController> questions;
  std::unique_ptr<FirstUseStyleQuestion> question;
};

TEST_F(RealFirstUseQuestionTest, KeyUpWithTheCardUpDismissesAndTheQuestionStaysAnswered) {
  matched();
  ASSERT_TRUE(card->visible);
  EXPECT_TRUE(controller->isAskingFirstUse());
  // The application counts as asked as soon as the card is up, before any answer. This is why
  // closing the card by releasing the key does not bring the question back.
  EXPECT_TRUE(FirstUseStyle::wasAsked({"org.example.Notes"}, settings));
  // Closing must leave nothing behind in the question's controller either: no completion that a
  // later answer could call, and no application to return to.
  EXPECT_TRUE(controller->closeFirstUseAsk()); // Fn released
  clock.runPending();
  EXPECT_FALSE(card->visible);
  EXPECT_FALSE(questions->hasCompletion());
  EXPECT_EQ(questions->returnApp(), std::nullopt);
  EXPECT_EQ(trace, (Trace{"dismissed"}));
  // A second matched take into the same application starts at once.
  newTake();
  matched();
  // The card came to the front once in both takes together, so the second matched take skipped the
  // question and went straight to the recorder.
  EXPECT_EQ(card->fronts, 1);
  EXPECT_FALSE(controller->isAskingFirstUse());
  EXPECT_EQ(trace, (Trace{"cue:start", "rec.start"}));
}

TEST_F(RealFirstUseQuestionTest, AnAnswerIsRecordedAndTheTakeListens) {
  matched();
  // Escape counts as an answer and lets the take begin, but it chooses no tone, so the settings
  // have no tone entry afterwards. The second press is refused because the card no longer takes
  // keys.
  EXPECT_TRUE(card->key(FirstUseStyleController::keyEscape));
  EXPECT_FALSE(card->key(FirstUseStyleController::keyEscape)); // the card is gone
  clock.runPending();
  EXPECT_FALSE(controller->isAskingFirstUse());
  EXPECT_EQ(trace, (Trace{"cue:start", "rec.start"}));
  EXPECT_FALSE(settings.contains(AppStyleGuide::toneKey));
}

// --- Delivery: the real pasteboard and paste service over scripted desktop parts ---

class RecordingNotes final : public Controller::Notes {
public:
  void save(TakeNote note) override { saved.push_back(std::move(note)); }
  void skipped() override { ++skips; }
  std::vector<TakeNote> saved;
  int skips = 0;
};

using Strings = std::vector<std::string>;

// Keeps the moment calls in order, and the not-you undo to run.
class RecordingTakeMoments final : public TakeMoments {
public:
  void checkStreak() override { calls.push_back("streak"); }
  // The window is written in whole seconds, so an offer of 10 s reads "arm 10". The action is kept
  // to be run as the card's own Undo button would.
  void armNotYou(std::function<void()> action, double window) override {
    undo = std::move(action);
    calls.push_back("arm " + std::to_string(int(window)));
  }
  void clearNotYou() override { calls.push_back("clear"); }
  void showTeach() override { calls.push_back("teach"); }
  Strings calls;
  std::function<void()> undo;
};

const KeyEvent kUndoKeys{ModifierFlag::control | ModifierFlag::option, KeyCode::z};
const KeyEvent kEscape{0, KeyCode::escape};

class TakeDeliveryTest : public FloatingPanelControllerTest {
public:
  // Uses the real PasteDelivery and AutoPasteService in place of the delivery double, so these
  // tests look at pasteboard writes and key chords instead of "deliver:" lines. User 5 is signed
  // in, as notes are saved for a user.
  TakeDeliveryTest() {
    controller = std::make_shared<Controller>(deliveryEnvironment());
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
    settings.set("currentUserId", int64_t(5));
  }
  // The take's services: the fixture's doubles, moments and trace log.
  Controller::Environment deliveryEnvironment() {
    // The lambdas read `source`, `personStyle` and `canKeep` when they are called, so a test can
    // change these between takes without making a new controller.
    Controller::Environment env{
        clock,
        settings,
        *player,
        recorder,
        transcriber,
        panel,
        paste,
        [this] { return source; },
        nullptr,
        &clock,
        &nudges,
        &undoKeys,
        &notes,
        &traceLog,
        [this](const std::optional<NoteSourceContext>&) { return personStyle; }};
    env.moments = &moments;
    env.prepareVocabulary = [this](const std::optional<NoteSourceContext>& destination) {
      vocabularyFor.push_back(destination);
    };
    env.keepForNextStart = [this](const Controller::RecordingResult& audio,
                                  std::optional<int64_t>) -> std::optional<std::filesystem::path> {
      // An empty result says that the audio could not be kept. In that case the path is not added
      // to `kept`, and the controller must leave the file in place.
      if (!canKeep)
        return std::nullopt;
      kept.push_back(audio.fileURL);
      return folder.path() / "Unfinished" / std::to_string(kept.size());
    };
    return env;
  }

  // A take stopped with `paste`, its audio captured; the text is still to come.
  void take(bool matched, bool paste) {
    // Leaves the take transcribing, with the microphone already released. About 0.2 s of recording
    // pass, but none between the capture and the return, so the times in the trace log count from
    // here.
    controller->showPanel(FloatingPanelMode::standard, matched);
    clock.runPending();
    began();
    recordFor();
    controller->stopRecording(paste);
    captured(-20);
  }
  // The destination received the paste: the field now ends with the pasted text.
  int fieldWith(const std::string& before) { return accessibility.addField({before}); }
  // The scripted keys only note their chord and write into no field. The test therefore adds the
  // text itself, as the destination would; without this an undo would not find the text it has to
  // replace.
  void pasted(int field, const std::string& text) { accessibility.edit(field).text += text; }
  Strings traceLines() {
    // The log writes through the clock as its executor, so pending work must run before the file
    // is read. Each line is cut after its first space; one without a space would stay whole.
    clock.runPending();
    std::ifstream in(folder.path() / "cmdfn-trace.log");
    Strings lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(line.find(' ') + 1)); // without the time
    return lines;
  }
  bool dismissed() const { return std::count(trace.begin(), trace.end(), "dismissed") > 0; }
  // A matched take whose rewrite `styled` of `raw` was delivered into a field ending in it.
  int styledDelivery(const std::string& raw, const std::string& styled) {
    // The text before the rewrite lets tests see that an undo replaces the rewrite alone. The wait
    // of 0.3 s is what appears as "took=300ms" in the trace log.
    const int field = fieldWith("Dear Sam, ");
    take(true, false); // held for review, so no hold time-out runs
    after(0.3);
    text(raw);
    controller->deliver(styled, raw, "onDevice", "email");
    // Added before pending work runs, so whatever the delivery posted finds the field already
    // ending in the rewrite.
    pasted(field, styled);
    clock.runPending();
    return field;
  }

  std::optional<NoteSourceContext> source = NoteSourceContext{"Notes", "org.gnome.Notes", {}};
  std::vector<std::optional<NoteSourceContext>> vocabularyFor;
  std::vector<std::filesystem::path> kept; // the audio kept for the next start
  bool canKeep = true;
  bool personStyle = false;
  ScriptedPasteboard pasteboard;
  ScriptedPasteKeys keys;
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  AutoPasteService autoPaste{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock}};
  PasteDelivery paste{pasteboard, autoPaste, accessibility};
  ScriptedUndoKeyMonitors undoKeys;
  RecordingNotes notes;
  RecordingTakeMoments moments;
  TraceLog traceLog{[this] { return std::optional(folder.path() / "cmdfn-trace.log"); },
                    std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
};

TEST_F(TakeDeliveryTest, WhereTheTextGoes) {
  using S = FloatingPanelState;
  // What the user does between the stop and the transcript. A cancel and a dismissal both keep the
  // text from being pasted, but they leave different states: cancelled and processing.
  enum class Before { nothing, cancel, dismiss };
  struct Case {
    const char* name;
    bool matched, paste, autoCopy;
    Before before;
    S state;
    Strings pasteboard, chords;
    bool noteDelivered;
  };
  // Two rules cross here. Pasting needs the pasteboard, so a pasted take writes to it even with
  // auto-copy off, whereas a text that is not pasted is written only with auto-copy on. A note is
  // saved in every case, marked as undelivered after a cancel or a dismissal.
  const Case cases[] = {
      {"plain: pasted", false, true, true, Before::nothing, S::done, {"hello"}, {"ctrl+v"}, true},
      {"plain, auto-copy off: still on the pasteboard to paste it",
       false,
       true,
       false,
       Before::nothing,
       S::done,
       {"hello"},
       {"ctrl+v"},
       true},
      {"review", false, false, true, Before::nothing, S::reviewing, {"hello"}, {}, true},
      {"review, auto-copy off", false, false, false, Before::nothing, S::reviewing, {}, {}, true},
      {"cancelled while transcribing",
       false,
       true,
       true,
       Before::cancel,
       S::cancelled,
       {"hello"},
       {},
       false},
      {"cancelled, auto-copy off", false, true, false, Before::cancel, S::cancelled, {}, {}, false},
      {"dismissed while transcribing",
       false,
       true,
       true,
       Before::dismiss,
       S::processing,
       {"hello"},
       {},
       false},
      {"dismissed, auto-copy off: the pasteboard is untouched",
       false,
       true,
       false,
       Before::dismiss,
       S::processing,
       {},
       {},
       false},
      {"matched: held for its rewrite",
       true,
       true,
       true,
       Before::nothing,
       S::processing,
       {"hello", "hello"},
       {},
       true},
      {"matched, auto-copy off", true, true, false, Before::nothing, S::processing, {}, {}, true},
      {"matched review", true, false, true, Before::nothing, S::reviewing, {"hello"}, {}, true},
  };
  // Counts up to give each case a process id of its own, 101 for the first.
  int window = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pasteboard.writes.clear();
    keys.chords.clear();
    notes.saved.clear();
    settings.set("autoCopyEnabled", c.autoCopy);
    // Each case into a new application: no earlier take stands before its text.
    workspace.setFrontmost(Workspace::Application{"Notes", "org.gnome.Notes", ++window});
    take(c.matched, c.paste);
    if (c.before == Before::cancel)
      controller->cancelTake();
    if (c.before == Before::dismiss)
      controller->dismissPanel();
    text("hello");
    EXPECT_EQ(controller->state(), c.state);
    // A take held for review opens its card by itself.
    EXPECT_EQ(controller->viewModel.isExpanded.get(), c.state == S::reviewing);
    EXPECT_EQ(pasteboard.writes, c.pasteboard);
    EXPECT_EQ(keys.chords, c.chords);
    // Only a matched take that was asked to paste holds its text back for the rewrite. A matched
    // take in review shows its text at once and holds nothing.
    EXPECT_EQ(controller->heldTranscript().has_value(), c.matched && c.paste);
    EXPECT_EQ(controller->cancelledTranscript(),
              c.before == Before::cancel ? std::optional<std::string>("hello") : std::nullopt);
    ASSERT_EQ(notes.saved.size(), 1u);
    EXPECT_EQ(notes.saved[0].delivered, c.noteDelivered);
    // Comes after the checks because dismissing a held take pastes its text; the writes and chords
    // this causes are cleared at the top of the next pass.
    controller->dismissPanel();
    clock.runPending();
  }
}

// The two steps fix the delay at 0.8 s from both sides. The nudges show the order too: the panel
// came up, the paste ended the fallback streak, and then the words were counted.
TEST_F(TakeDeliveryTest, APlainTakeClosesAfterItsDelivery) {
  take(false, true);
  text("hello");
  after(0.79);
  EXPECT_FALSE(dismissed());
  after(0.01);
  EXPECT_TRUE(dismissed());
  EXPECT_EQ(nudges.lines, (Strings{"started", "reset", "words:hello"}));
}

TEST_F(TakeDeliveryTest, APlainTakeWithAnUndoStaysLongerAndClosesSoonerOnceUndone) {
  const int field = fieldWith("");
  // Stopped for review, so that the test itself can deliver a rewrite that differs from the raw
  // words. It is this difference that brings the undo offer and the longer stay of 2.5 s.
  take(false, false);
  text("raw words");
  controller->deliver("Styled words.", "raw words", "onDevice", std::nullopt);
  pasted(field, "Styled words.");
  after(2.49);
  EXPECT_FALSE(dismissed());
  after(0.01);
  EXPECT_TRUE(dismissed());
  trace.clear();
  take(false, false);
  text("raw words");
  controller->deliver("Styled words.", "raw words", "onDevice", std::nullopt);
  pasted(field, "Styled words.");
  // After an undo there is nothing left to offer, so the panel no longer waits for the rest of its
  // 2.5 s: it is gone within 1.2 s.
  controller->undoLastTake();
  after(1.2);
  EXPECT_TRUE(dismissed());
}

TEST_F(TakeDeliveryTest, AMatchedTakeOfSixWordsOrMoreIsScannedForFollowUps) {
  struct Case {
    std::string said;
    bool setting;
    std::string line;
  };
  const Case cases[] = {
      {"one two three four five", true, "[FollowUp] skipped: 5 words, needs 6"},
      {"one  two three\nfour five six", true, "[FollowUp] skipped: 5 words, needs 6"},
      {"one two three four five six", true, "[FollowUp] scanning 6 words"},
      {"one two three four five six", false,
       "[FollowUp] skipped: turned off in Settings > Keyboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    settings.set("cmdFnFollowUpsEnabled", c.setting);
    trace.clear();
    take(true, false);
    text(c.said);
    // Counts the log line in the whole trace, so a take that was scanned or skipped twice would
    // fail as well as one that was not looked at.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), c.line), 1);
    controller->dismissPanel();
    clock.runPending();
  }
}

TEST_F(TakeDeliveryTest, AHeldTakeIsPastedRawWhenItsHoldEnds) {
  struct Case {
    const char* name;
    NoteSourceContext source;
    bool personStyle;
    double hold;
  };
  // The hold is how long the raw text waits for its rewrite: 2 s, or 4 s in a terminal. A person
  // style gives 26 s in both places, so it takes precedence over the terminal's value.
  const Case cases[] = {
      {"an ordinary application", {"Notes", "org.gnome.Notes", {}}, false, 2},
      {"a person style", {"Notes", "org.gnome.Notes", {}}, true, 26},
      {"a terminal", {"Terminal", "com.apple.Terminal", {}}, false, 4},
      {"a terminal with a person style", {"Terminal", "com.apple.Terminal", {}}, true, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source = c.source;
    personStyle = c.personStyle;
    keys.chords.clear();
    take(true, true);
    text("raw words");
    // Checks the last moment of the hold, then its end. No time passes between the stop and the
    // transcript, so the "took" value in the log equals the hold itself.
    after(c.hold - 0.01);
    EXPECT_EQ(controller->heldTranscript(), "raw words");
    EXPECT_TRUE(keys.chords.empty());
    after(0.01);
    EXPECT_FALSE(controller->heldTranscript());
    EXPECT_TRUE(controller->holdTimedOut());
    EXPECT_EQ(controller->state(), FloatingPanelState::done);
    EXPECT_EQ(keys.chords, (Strings{"ctrl+v"}));
    // hold is a whole number of seconds in every case, so the cast to int loses nothing: 26 gives
    // "took=26000ms".
    EXPECT_EQ(traceLines().back(),
              "timed-out app=" + c.source.appName +
                  " host=- pocket=- guide=NO took=" + std::to_string(int(c.hold) * 1000) + "ms");
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "[FloatingPanel] Rewrite timed out; pasting the raw text"),
              1);
    trace.clear();
    controller->dismissPanel();
    clock.runPending();
  }
}

TEST_F(TakeDeliveryTest, AHeldTakeGoesWithTheCancelOrTheDismissal) {
  take(true, true);
  text("raw words");
  controller->cancelTake();
  EXPECT_EQ(controller->cancelledTranscript(), "raw words");
  // Well beyond the 2 s hold, which shows that cancelling also stopped the timer that would have
  // pasted the raw text.
  after(5);
  EXPECT_TRUE(keys.chords.empty()); // a cancelled take is never pasted
  take(true, true);
  text("other words");
  // Unlike a cancel, closing the panel does not refuse the text: it is pasted within the call,
  // without waiting for the hold or for pending work.
  controller->dismissPanel(); // a still-held text is delivered as it is
  EXPECT_EQ(keys.chords, (Strings{"ctrl+v"}));
  EXPECT_EQ(pasteboard.current, "other words");
}

TEST_F(TakeDeliveryTest, ATerminalGetsTheTerminalChord) {
  // The last field marks the application as a terminal. The take's source still says Notes, so the
  // chord follows the window in front at the paste and not the source noted at the start.
  workspace.setFrontmost(Workspace::Application{"XTerm", "debian-xterm", 7, true});
  take(false, true);
  text("ls -la");
  EXPECT_EQ(keys.chords, (Strings{"ctrl+shift+v"}));
}

TEST_F(TakeDeliveryTest, TheRewriteIsTakenBackWithinTenSeconds) {
  struct Case {
    const char* name;
    std::function<void(TakeDeliveryTest&)> keys;
    double wait; // before the keys
    bool undone;
  };
  // The offer is open at 9.9 s and closed at 10 s. The key chord works from any application, while
  // a plain Escape counts only as long as the panel is up, and not with another modifier such as
  // Control or Caps Lock.
  const Case cases[] = {
      {"Control-Option-Z from another application", [](auto& f) { f.undoKeys.global(kUndoKeys); },
       9.9, true},
      {"Control-Option-Z after 10 s", [](auto& f) { f.undoKeys.global(kUndoKeys); }, 10, false},
      {"Control-Option-Z in this application", [](auto& f) { f.undoKeys.local(kUndoKeys); }, 1,
       true},
      {"Escape while the panel is up", [](auto& f) { f.undoKeys.global(kEscape); }, 1, true},
      {"Escape with Caps Lock on",
       [](auto& f) {
         f.undoKeys.global({ModifierFlag::capsLock, KeyCode::escape});
       },
       1, false},
      {"Escape with Control",
       [](auto& f) {
         f.undoKeys.global({ModifierFlag::control, KeyCode::escape});
       },
       1, false},
      {"Escape once the panel is gone",
       [](auto& f) {
         f.controller->dismissPanel();
         f.clock.runPending();
         f.undoKeys.global(kEscape);
       },
       1, false},
      {"Z without Option",
       [](auto& f) {
         f.undoKeys.global({ModifierFlag::control, KeyCode::z});
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int field = styledDelivery("raw words", "Styled words.");
    // One watch for keys of other applications and one for keys of this one. Both must be gone
    // when the offer ends, or later typing would still be looked at.
    EXPECT_EQ(undoKeys.count(), 2u);
    after(c.wait);
    c.keys(*this);
    clock.runPending();
    // Only the rewrite at the end of the field is exchanged; the greeting in front of it stays in
    // both outcomes.
    EXPECT_EQ(accessibility.field(field).text,
              c.undone ? "Dear Sam, raw words" : "Dear Sam, Styled words.");
    if (c.undone) {
      EXPECT_EQ(controller->viewModel.finalTranscript.get(), "Back to what you said");
      EXPECT_EQ(controller->deliveredText(), "raw words");
      EXPECT_EQ(pasteboard.current, "raw words"); // auto-copy is on
      EXPECT_EQ(undoKeys.count(), 0u);
      EXPECT_EQ(traceLines().back(), "styled app=Notes host=- pocket=email guide=NO "
                                     "engine=onDevice took=300ms delivery=take undo=1");
    }
    // Whether undone or not, 10 s later the offer is over. A case that was not undone gets its
    // "styled" line by now, and an undone one must not get a second.
    after(10);
    EXPECT_EQ(undoKeys.count(), 0u);
    const Strings lines = traceLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("styled ", 0) == 0; }),
              1); // one line per offer
    // The file is shared by the cases, so it is removed to let the count of "styled" lines start
    // from nothing.
    std::filesystem::remove(folder.path() / "cmdfn-trace.log");
    controller->dismissPanel();
    clock.runPending();
  }
}

// The user's style is learnt from the destination field: read at the start of a matched take,
// watched after the paste, and no longer watched once the rewrite is taken back.
class StyleLearningTakeTest : public TakeDeliveryTest {
public:
  // The workspace is handed to the controller as well as to the observer, so both see the same
  // application with process id 42, the id that the reads below report.
  StyleLearningTakeTest() {
    workspace.setFrontmost(Workspace::Application{"Notes", "org.gnome.Notes", 42});
    auto env = deliveryEnvironment();
    env.workspace = &workspace;
    env.styleObserver = &observer;
    controller = std::make_shared<Controller>(env);
  }
  // The controller watches this fixture's workspace: it goes first.
  ~StyleLearningTakeTest() override { controller.reset(); }
  using Snapshot = FocusedFieldReader::Snapshot;
  static Snapshot fieldHolding(const std::string& text) {
    return {FocusedFieldReader::Status::read, text, std::int64_t(text.size()), 0};
  }
  PersonalStyleStore store{folder.path() / "style", settings, clock};
  std::vector<std::int32_t> startReads, watchReads;
  // Two separate readers, so a test can tell the read at the start of a take from the reads that
  // watch the field after the paste. Both answer within the call.
  StyleEditObserver observer{
      {clock, clock, settings, store,
       [this](std::int32_t pid, auto done) {
         startReads.push_back(pid);
         done(fieldHolding("Dear Sam, thanks for the notes from this morning. "));
       },
       [this](std::int32_t pid, auto done) {
         watchReads.push_back(pid);
         done(fieldHolding("Dear Sam, Styled words."));
       },
       &accessibility, &workspace}};
};

TEST_F(StyleLearningTakeTest, TheTakeStartReadsTheFieldAndThePasteIsWatched) {
  // Three starts are compared: a plain take, a matched take with learning turned off and a matched
  // take with the setting back at its default. Only the last one reads the field.
  controller->showPanel(FloatingPanelMode::standard, false); // a plain take reads nothing
  clock.runPending();
  settings.set(PersonalStyleStore::enabledKey, false);
  controller->showPanel(FloatingPanelMode::standard, true);
  clock.runPending();
  EXPECT_TRUE(startReads.empty());
  settings.remove(PersonalStyleStore::enabledKey);
  controller->showPanel(FloatingPanelMode::standard, true);
  clock.runPending();
  EXPECT_EQ(startReads, std::vector<std::int32_t>{42});
  const auto examples = store.examples("org.gnome.Notes", 3);
  ASSERT_EQ(examples.size(), 1u);
  // The field's text ended in a space and the stored example does not, so the text is trimmed
  // before it is kept.
  EXPECT_EQ(examples[0].styled, "Dear Sam, thanks for the notes from this morning.");
  controller->dismissPanel();
  clock.runPending();

  styledDelivery("raw words", "Styled words.");
  EXPECT_EQ(watchReads, std::vector<std::int32_t>{42});
  EXPECT_TRUE(observer.isWatching());
  EXPECT_TRUE(controller->undoLastTake());
  // The user has just rejected the rewrite, so edits made from now on would say nothing about its
  // style; the watch ends within the undo and not at some later time.
  EXPECT_FALSE(observer.isWatching());
}

// Each delivery counts the streak; a rewritten matched take arms the not-you offer for its undo
// window, which is cleared when the offer ends; Control-Option-T opens the teach card.
TEST_F(TakeDeliveryTest, TheMomentsFollowTheTakeAndItsUndoOffer) {
  const int field = styledDelivery("raw words", "Styled words.");
  // The review counts towards the streak, and so does the delivery after it.
  EXPECT_EQ(moments.calls, (Strings{"streak", "streak", "arm 10"}));
  // The teach card opens through the same watch as the undo keys and leaves the offer open: the
  // undo that follows still works.
  undoKeys.global({ModifierFlag::control | ModifierFlag::option, KeyCode::t});
  clock.runPending();
  EXPECT_EQ(moments.calls.back(), "teach");
  ASSERT_TRUE(moments.undo);
  moments.undo(); // the not-you card's Undo
  clock.runPending();
  EXPECT_EQ(accessibility.field(field).text, "Dear Sam, raw words");
  EXPECT_EQ(moments.calls.back(), "clear");
  controller->dismissPanel();
  clock.runPending();

  moments.calls.clear();
  styledDelivery("raw words", "Styled words.");
  // An offer that nobody takes clears the card as well, so the not-you card cannot outlast the
  // undo behind it.
  after(10);
  EXPECT_EQ(moments.calls, (Strings{"streak", "streak", "arm 10", "clear"})) << "the offer ran out";
}

// Every take whose text is handed over, pasted or shown for review, checks the day's streak
// once, before a deferred milestone is celebrated; a cancelled or dismissed one does not.
TEST_F(TakeDeliveryTest, EveryHandedOverTakeChecksTheStreak) {
  enum class Before { nothing, cancel, dismiss };
  struct Case {
    const char* name;
    bool matched, paste;
    Before before;
    int streaks;
  } cases[] = {
      {"plain, pasted", false, true, Before::nothing, 1},
      {"plain, review", false, false, Before::nothing, 1},
      {"matched, review", true, false, Before::nothing, 1},
      {"matched, held for its rewrite", true, true, Before::nothing, 0},
      {"cancelled while transcribing", false, true, Before::cancel, 0},
      {"dismissed while transcribing", false, false, Before::dismiss, 0},
  };
  // A held take has not been handed over yet, so it counts 0 at the check. The dismissal that ends
  // the pass does deliver it, which is why the list is emptied at the top.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moments.calls.clear();
    take(c.matched, c.paste);
    if (c.before == Before::cancel)
      controller->cancelTake();
    if (c.before == Before::dismiss)
      controller->dismissPanel();
    text("hello there");
    EXPECT_EQ(std::count(moments.calls.begin(), moments.calls.end(), "streak"), c.streaks);
    controller->dismissPanel();
    clock.runPending();
  }
}

// A reviewed take celebrates the milestone it reached after its streak check, as a pasted one.
TEST_F(TakeDeliveryTest, AReviewedTakeChecksTheStreakThenCelebratesItsMilestone) {
  Controller::Environment env = deliveryEnvironment();
  // The milestone is written into the list of moments, so one comparison shows its place after the
  // streak. The 61 s reported below reach the one-minute mark, hence "milestone 60".
  env.celebrateMilestone = [this](int seconds, const PanelAnchor&) {
    moments.calls.push_back("milestone " + std::to_string(seconds));
  };
  controller = std::make_shared<Controller>(env);
  controller->showPanel(FloatingPanelMode::standard, false);
  clock.runPending();
  began();
  recorder.time(61);
  controller->stopRecording(false);
  captured(-20);
  text("a minute of words");
  EXPECT_EQ(controller->state(), FloatingPanelState::reviewing);
  EXPECT_EQ(moments.calls, (Strings{"streak", "milestone 60"}));
}

// A plain take stays up 0.8 s after its delivery, 2.5 s with an undo offer; in the notch pill
// at least 0.9 s, so that the pill's pasted state is seen.
TEST_F(TakeDeliveryTest, APlainTakeClosesLaterInTheNotchPill) {
  struct Case {
    bool notch, undo;
    double closesAfter;
  } cases[] = {
      {false, false, 0.8},
      {true, false, 0.9},
      {false, true, 2.5},
      {true, true, 2.5},
  };
  const int field = fieldWith("");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.notch ? "notch" : "panel") + (c.undo ? ", undo" : ""));
    panel.notch = c.notch;
    trace.clear();
    // A case with an undo is stopped for review and then delivered with a rewrite; one without is
    // pasted directly as it was said.
    take(false, !c.undo);
    text("raw words");
    if (c.undo) {
      controller->deliver("Styled words.", "raw words", "onDevice", std::nullopt);
      pasted(field, "Styled words.");
    }
    after(c.closesAfter - 0.01);
    EXPECT_FALSE(dismissed());
    after(0.01);
    EXPECT_TRUE(dismissed());
    after(10); // any undo offer ends
  }
}

TEST_F(TakeDeliveryTest, OnlyTheUndoKeysOfThisApplicationAreConsumed) {
  styledDelivery("raw words", "Styled words.");
  EXPECT_FALSE(undoKeys.local({0, KeyCode::m}));
  // The return value is about consuming the key, not about acting on it: Escape takes the rewrite
  // back and still reaches the window that has the focus.
  EXPECT_FALSE(undoKeys.local(kEscape)); // undoes, and passes on
  EXPECT_EQ(controller->viewModel.finalTranscript.get(), "Back to what you said");
  styledDelivery("raw words", "Styled words.");
  // The full chord is consumed, so that this application does not also act on it, for example as
  // an undo in a text field.
  EXPECT_TRUE(undoKeys.local(kUndoKeys));
}

TEST_F(TakeDeliveryTest, AnUnchangedRewriteOffersNoUndo) {
  // Raw text and rewrite are the same, so taking it back would change nothing. No key watch is set
  // up, and the log line is written at once with "undo=0" instead of waiting for an offer to end.
  styledDelivery("same words", "same words");
  EXPECT_EQ(undoKeys.count(), 0u);
  EXPECT_FALSE(controller->undoTake());
  EXPECT_EQ(traceLines(), (Strings{"styled app=Notes host=- pocket=email guide=NO engine=onDevice "
                                   "took=300ms delivery=take undo=0"}));
}

TEST_F(TakeDeliveryTest, AFailedUndoLeavesTheRawTextOnThePasteboard) {
  struct Case {
    const char* name;
    bool autoCopy;
    std::function<void(TakeDeliveryTest&, int)> change; // what happened to the field
    bool undone;
    std::optional<std::string> pasteboard; // afterwards
  };
  // An undo works only if the field still ends in the delivered text and may be changed. Otherwise
  // the raw words go onto the pasteboard, even with auto-copy off, because the user has to place
  // them by hand.
  const Case cases[] = {
      {"auto-copy off, undone: the pasteboard is left as it was", false, [](auto&, int) {}, true,
       "Styled words."},
      {"auto-copy off, typed after the text", false,
       [](auto& f, int id) { f.accessibility.edit(id).text += " more"; }, false, "raw words"},
      {"the field closed", true, [](auto& f, int id) { f.accessibility.removeField(id); }, false,
       "raw words"},
      {"a password field", true, [](auto& f, int id) { f.accessibility.edit(id).password = true; },
       false, "raw words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.set("autoCopyEnabled", c.autoCopy);
    const int field = styledDelivery("raw words", "Styled words.");
    c.change(*this, field);
    EXPECT_EQ(controller->undoLastTake(), c.undone);
    EXPECT_EQ(pasteboard.current, c.pasteboard);
    EXPECT_EQ(controller->viewModel.finalTranscript.get(),
              c.undone ? "Back to what you said" : "Copied. Paste to replace.");
    // "undo=1" and "undo=0" are both six characters long, so the last six of the line are the
    // result of the undo.
    EXPECT_EQ(traceLines().back().substr(traceLines().back().size() - 6),
              c.undone ? "undo=1" : "undo=0");
    controller->dismissPanel();
    clock.runPending();
  }
}

TEST_F(TakeDeliveryTest, AMatchedTakeWithAnUndoClosesWhenTheOfferEnds) {
  styledDelivery("raw words", "Styled words.");
  // The offer runs for 10 s and the panel closes up to 1.2 s after it; at 9.9 s it must still be
  // there, or the user would lose the way back too early.
  after(9.9);
  EXPECT_FALSE(dismissed());
  after(0.1 + 1.2);
  EXPECT_TRUE(dismissed());
}

TEST_F(TakeDeliveryTest, ATakeIsSavedOnlyForTheUserWhoStartedIt) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> during; // while the take runs
    bool saved;
  };
  // The id is compared again when the transcript arrives. The string "5" does not match the number
  // 5, so a setting of the wrong type is treated like another user.
  const Case cases[] = {
      {"the same user", [](SettingsStore&) {}, true},
      {"signed out", [](SettingsStore& s) { s.remove("currentUserId"); }, false},
      {"another user", [](SettingsStore& s) { s.set("currentUserId", int64_t(6)); }, false},
      {"not a number", [](SettingsStore& s) { s.set("currentUserId", std::string("5")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes.saved.clear();
    notes.skips = 0;
    settings.set("currentUserId", int64_t(5));
    take(false, true);
    c.during(settings);
    // The result has the words as said and a cleaned form. The note takes its title from the
    // first, as the check of "what was said" shows.
    TranscriptionResult result{"what was said", "What was said.", std::nullopt};
    std::exchange(transcriber.pending, nullptr)({"What was said.", {}, {}, result});
    clock.runPending();
    EXPECT_EQ(notes.saved.size(), c.saved ? 1u : 0u);
    // Each take ends in exactly one of the two calls, so whoever receives the notes also learns of
    // a take that was left out.
    EXPECT_EQ(notes.skips, c.saved ? 0 : 1);
    if (c.saved) {
      EXPECT_EQ(notes.saved[0].result, result); // what was said, not what was delivered
      EXPECT_EQ(notes.saved[0].title, "what was said");
      EXPECT_EQ(notes.saved[0].userId, 5);
      EXPECT_EQ(notes.saved[0].audio.size(), 320u);
      EXPECT_EQ(notes.saved[0].source, source);
    }
    controller->dismissPanel();
    clock.runPending();
  }
}

// An empty transcript of a take with sound is neither delivered nor saved, nor taken for a
// silent take: its card waits with the audio until the user answers it, or a quit keeps it.
TEST_F(TakeDeliveryTest, AnEmptyTranscriptOfATakeWithSoundWaitsOnItsCard) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "a quit keeps it" : "discarded by the user");
    kept.clear();
    trace.clear();
    take(false, true);
    // White space alone counts as an empty transcript. The take had a peak of -20, so it is put on
    // the error card and not dropped as silent.
    text(" \n ");
    EXPECT_EQ(controller->state(), FloatingPanelState::error);
    EXPECT_TRUE(controller->cameBackEmpty());
    EXPECT_TRUE(notes.saved.empty());
    // Neither saved nor skipped yet: the outcome is still open while the card offers a retry.
    EXPECT_EQ(notes.skips, 0);
    EXPECT_EQ(std::count(nudges.lines.begin(), nudges.lines.end(), "silent"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "rec.delete"), 0);
    if (quit) {
      // On a quit nobody can answer the card any more, so the audio is handed over to be kept for
      // the next start and the take stops holding the quit back.
      controller->finishForQuit();
      EXPECT_FALSE(controller->holdsQuit());
      EXPECT_EQ(kept, std::vector{folder.path() / "take.m4a"});
    } else {
      controller->discardFailed();
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(std::count(trace.begin(), trace.end(), "rec.delete"), 1);
    }
    // The discarded or finished take cannot be used again, so the next pass gets a controller of
    // its own.
    controller = std::make_shared<Controller>(deliveryEnvironment());
  }
}

// A new take ends the card of one that came back empty, which keeps its audio for the next
// start; where it cannot be kept its file stays where it is.
TEST_F(TakeDeliveryTest, ATakeThatCameBackEmptyGivesWayKeepingItsAudio) {
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps ? "kept" : "cannot be kept");
    canKeep = keeps;
    kept.clear();
    trace.clear();
    controller = std::make_shared<Controller>(deliveryEnvironment());
    take(false, true);
    fails(Controller::Transcriber::Failure::emptyAudio);
    // An empty result gives way to a new press, unlike a failed one, which keeps its card.
    ASSERT_TRUE(controller->canGiveWay());
    controller->giveWay();
    clock.runPending();
    EXPECT_TRUE(controller->isDismissed());
    EXPECT_EQ(kept.size(), keeps ? 1u : 0u);
    // The original file is deleted only after a copy was kept. When keeping fails the count is 0,
    // since deleting it would lose the only recording.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "rec.delete"), keeps ? 1 : 0);
  }
}

// A matched take with a scripted rewrite: the rewrite answers when the test says so.
class StyledTakeTest : public TakeDeliveryTest {
public:
  using Draft = OnDeviceStyler::Draft;
  // `source` can be changed after the controller was made because the environment reads it at each
  // start. The id 40 lets later tests switch to another window and back.
  StyledTakeTest() {
    makeController();
    source = NoteSourceContext{"Mail", "com.apple.mail", {}};
    workspace.setFrontmost(Workspace::Application{"Mail", "com.apple.mail", 40});
    settings.set("autoPasteEnabled", true);
  }
  // The take's controller, its environment finished by `extend`.
  void makeController(const std::function<void(Controller::Environment&)>& extend = {}) {
    // `extend` runs last, so a test can add services or replace those set here before the
    // controller takes over the environment.
    Controller::Environment environment = deliveryEnvironment();
    environment.styleDraft = [this](const std::string& text, PocketType pocket,
                                    const std::optional<NoteSourceContext>& destination,
                                    const std::vector<StyleExample>&,
                                    std::function<void(Outcome<Draft>)> done) {
      // Written as text, style and application, for example "hi sam|email|Mail", so that one
      // string comparison checks the whole request.
      requests.push_back(text + "|" + std::string(rawValue(pocket)) + "|" +
                         (destination ? destination->appName : "-"));
      pending = std::move(done);
    };
    environment.workspace = &workspace;
    environment.prepareStyle = [this](PocketType pocket, const NoteSourceContext& source) {
      prepared.push_back(source.appName + "|" + std::string(rawValue(pocket)));
      // One empty example is returned, which is enough for tests to see through takeExamples that
      // the prepared list arrived.
      return std::vector<StyleExample>(1);
    };
    if (extend)
      extend(environment);
    controller = std::make_shared<Controller>(std::move(environment));
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
  }
  // The take goes before the workspace and the key monitors it uses.
  ~StyledTakeTest() override { controller.reset(); }
  // A matched take pasted into a field that then holds what was pasted.
  int said(const std::string& raw, bool notch = false) {
    // Returns while the raw text is held or, in the style question, already pasted. The field
    // starts empty, so a test that needs the pasted text there has to add it with pasted.
    panel.notch = notch;
    const int field = fieldWith("");
    take(true, true);
    text(raw);
    return field;
  }
  void answer(Outcome<Draft> outcome) {
    // A failed ASSERT leaves this helper only and the test goes on, so later checks may fail as a
    // result of a request that was never made.
    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)(std::move(outcome));
    clock.runPending();
  }
  void styled(const std::string& text,
              OnDeviceStyler::Engine engine = OnDeviceStyler::Engine::onDevice) {
    answer(Outcome<Draft>::success(Draft{text, engine, {}, false, std::nullopt, std::nullopt}));
  }
  std::string lastTrace() { return traceLines().empty() ? "" : traceLines().back(); }

  std::vector<std::string> requests, prepared;
  std::function<void(Outcome<Draft>)> pending;
};

const std::string kMailPieces = " app=Mail host=- pocket=email guide=";

TEST_F(StyledTakeTest, TheDraftsOutcomeWhileTheRawTextIsHeld) {
  using E = OnDeviceStyler::Engine;
  struct Case {
    const char* name;
    Outcome<Draft> outcome;
    std::string pasted, trace;
  };
  const Case cases[] = {
      {"styled: delivered at once",
       Outcome<Draft>::success({" Hi Sam, see you.\n", E::cloud, {}, false, 42, {}}),
       "Hi Sam, see you.",
       "styled" + kMailPieces +
           "yes engine=cloud took=300ms model=42ms chars=16 changed=yes deliver=held"},
      {"empty draft: the raw text", Outcome<Draft>::success({"  ", E::onDevice, {}, false, {}, {}}),
       "um hi sam see you",
       "empty-draft" + kMailPieces + "yes engine=ondevice took=300ms changed=no deliver=held"},
      {"fell back, tidied",
       Outcome<Draft>::success({"um hi sam see you", E::onDevice, "timeout", true, {}, {}}),
       "Hi sam see you",
       "rewrite-failed" + kMailPieces +
           "yes engine=ondevice took=300ms changed=yes deliver=raw-tidied reason=timeout"},
      {"failed in the cloud",
       Outcome<Draft>::failure(OnDeviceStyler::CloudFailed(
           std::string(100, 'r'),
           std::make_exception_ptr(std::runtime_error(std::string(200, 'e'))))),
       "um hi sam see you",
       "rewrite-failed" + kMailPieces +
           "yes engine=cloud took=300ms changed=no deliver=held reason=" + std::string(80, 'r') +
           " error=" + std::string(160, 'e')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    said("um hi sam see you");
    ASSERT_EQ(requests.back(), "um hi sam see you|email|Mail");
    // Well inside the 2 s hold, so each outcome decides what is pasted; after the hold the raw
    // text would already be in the field.
    after(0.3);
    answer(c.outcome);
    EXPECT_EQ(pasteboard.current, c.pasted);
    EXPECT_EQ(lastTrace(), c.trace);
    after(10 + 1.2); // the floating panel closes once the draft is resolved and undo is over
    EXPECT_TRUE(dismissed());
    trace.clear();
  }
}

TEST_F(StyledTakeTest, ALateDraftSwapsThePastedTextAfterItsCountdown) {
  const int field = said("hi sam");
  // The rewrite is not given up when the hold ends: the request stays open, and its answer can
  // still replace what was pasted.
  after(2); // the hold ends: the raw text is pasted
  EXPECT_EQ(pasteboard.current, "hi sam");
  EXPECT_EQ(lastTrace(), "timed-out" + kMailPieces + "yes took=2000ms"); // the running draft's
  // The raw text has to be in the field before the draft arrives, since the swap looks for it
  // there.
  pasted(field, "hi sam");
  styled("Hi Sam.");
  EXPECT_EQ(lastTrace(), "late-draft" + kMailPieces +
                             "yes engine=ondevice took=2000ms chars=7 changed=yes deliver=swap");
  EXPECT_EQ(controller->viewModel.draft.get(), "Hi Sam.");
  // The draft is shown for 1.6 s before it is used, which leaves time to refuse it. The two steps
  // show that the field changes at the end of that time and not before.
  after(1.59);
  EXPECT_EQ(accessibility.edit(field).text, "hi sam");
  after(0.01);
  EXPECT_EQ(accessibility.edit(field).text, "Hi Sam.");
  EXPECT_EQ(controller->deliveredText(), "Hi Sam.");
  EXPECT_TRUE(dismissed());
}

TEST_F(StyledTakeTest, AnyKeyButEscapeUsesALateDraft) {
  const int field = said("hi sam");
  after(2);
  pasted(field, "hi sam");
  styled("Hi Sam.");
  // A key press answers at once instead of waiting for the countdown. With the draft used there is
  // no question left, so the second press is passed on.
  EXPECT_TRUE(controller->handlePanelKey(0)); // "a"
  EXPECT_EQ(accessibility.edit(field).text, "Hi Sam.");
  EXPECT_FALSE(controller->handlePanelKey(0)); // nothing left to answer
}

TEST_F(StyledTakeTest, ALateDraftEqualToThePastedTextShowsNothing) {
  said("Hi Sam.");
  after(2);
  // Nothing would change in the field, so neither preview nor countdown is shown, yet the draft is
  // still logged, with changed=no.
  styled("Hi Sam.");
  EXPECT_EQ(lastTrace(), "late-draft" + kMailPieces +
                             "yes engine=ondevice took=2000ms chars=7 changed=no deliver=swap");
  EXPECT_FALSE(controller->viewModel.draft.get());
}

TEST_F(StyledTakeTest, UseThisIntoAClosedFieldCopiesTheDraft) {
  settings.set("autoCopyEnabled", false);
  const int field = said("hi sam");
  after(2);
  styled("Hi Sam.");
  // There is no field left to swap in. The draft goes onto the pasteboard even though auto-copy is
  // off, because the user asked for this text and could not get at it otherwise.
  accessibility.removeField(field);
  controller->applyDraft();
  EXPECT_EQ(pasteboard.current, "Hi Sam.");
  EXPECT_EQ(controller->viewModel.pastedLabel.get(), "Copied");
  EXPECT_EQ(controller->viewModel.finalTranscript.get(), "Copied. Paste to replace.");
  EXPECT_FALSE(dismissed());
  // The panel stays for another 1.2 s so that the changed label can be read.
  after(1.2);
  EXPECT_TRUE(dismissed());
}

TEST_F(StyledTakeTest, ThePillPreviewsTheDraftThenUsesIt) {
  said("hi sam", true);
  // In the notch the draft arrives within the hold, and it is still previewed first; the floating
  // panel would deliver it at once. No time passes before the answer, hence "took=0ms".
  styled("Hi Sam.");
  EXPECT_EQ(controller->viewModel.draft.get(), "Hi Sam.");
  EXPECT_TRUE(keys.chords.empty()); // still held while previewed
  after(1.6);
  EXPECT_EQ(pasteboard.current, "Hi Sam.");
  EXPECT_EQ(lastTrace(), "styled" + kMailPieces +
                             "yes engine=ondevice took=0ms chars=7 changed=yes deliver=held");
  EXPECT_FALSE(dismissed());
  after(10 + 1.2); // the rewrite's undo outlasts the pasted hold
  EXPECT_TRUE(dismissed());
}

TEST_F(StyledTakeTest, EscapeDuringThePreviewKeepsTheRawText) {
  said("hi sam", true);
  styled("Hi Sam.");
  ASSERT_TRUE(panel.keys);
  // 53 is Escape. The raw text is pasted at once and the log says held-kept-raw, to tell a refused
  // rewrite from one that never came.
  EXPECT_TRUE(panel.keys(53));
  EXPECT_EQ(pasteboard.current, "hi sam");
  EXPECT_EQ(lastTrace(),
            "styled" + kMailPieces +
                "yes engine=ondevice took=0ms chars=7 changed=no deliver=held-kept-raw");
  after(5); // the countdown was stopped: nothing more is pasted
  // One chord in all: had the countdown gone on, it would have pasted the draft as a second text.
  EXPECT_EQ(keys.chords.size(), 1u);
}

TEST_F(StyledTakeTest, TheStyleQuestionPastesRawThenSwapsTheChosenDraft) {
  settings.set("alwaysAskDictationStyle", true);
  const int field = said("hi sam");
  // With the question turned on the raw words are pasted first, so the user's text is in place
  // whatever the answer is; a chosen style then swaps it.
  pasted(field, "hi sam");
  EXPECT_EQ(pasteboard.current, "hi sam"); // pasted before the question
  EXPECT_EQ(lastTrace(), "asked app=Mail host=- pocket=- guide=NO");
  EXPECT_EQ(controller->viewModel.styleQuestion.get(), "Dictated into Mail.");
  const auto choices = controller->viewModel.styleChoices.get();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0], PocketType::email);
  EXPECT_EQ(controller->viewModel.highlightedIndex.get(), 0);
  ASSERT_TRUE(panel.keys);
  // 123 and 124 are the left and right arrows. With three choices the highlight goes from 0 left
  // to 2, right to 0 and right again to 1.
  EXPECT_TRUE(panel.keys(123)); // wraps to the last
  EXPECT_EQ(controller->viewModel.highlightedIndex.get(), 2);
  EXPECT_TRUE(panel.keys(124)); // and back to the first
  EXPECT_TRUE(panel.keys(124));
  EXPECT_EQ(controller->viewModel.highlightedIndex.get(), 1);
  EXPECT_FALSE(panel.keys(0)); // other keys are not the question's
  EXPECT_TRUE(panel.keys(36));
  // The highlighted style, index 1, is the one requested, and not the e-mail style that the
  // application itself would have given.
  EXPECT_EQ(requests.back(), "hi sam|" + std::string(rawValue(choices[1])) + "|Mail");
  EXPECT_FALSE(controller->viewModel.styleQuestion.get());
  styled("Hi Sam!");
  after(1.6);
  EXPECT_EQ(accessibility.edit(field).text, "Hi Sam!");
}

// A chosen style that comes back as said, from the server, with no model on this computer:
// the pill says there is no rewrite and why, then closes. Any other unchanged draft says
// nothing, as before.
TEST_F(StyledTakeTest, AChosenStyleWithNoRewriteBehindItSaysSo) {
  using Engine = OnDeviceStyler::Engine;
  struct Case {
    Engine engine;
    std::optional<std::string> reason;
    bool says;
  };
  // The notice needs both a draft from the cloud engine and a reason that begins with
  // "unavailable:". A text that was too long, or an unchanged draft made on this computer, does
  // not count.
  for (const auto& c : std::vector<Case>{{Engine::cloud, "unavailable:none", true},
                                         {Engine::cloud, "unavailable:not-answering", true},
                                         {Engine::cloud, "too-long", false},
                                         {Engine::onDevice, std::nullopt, false}}) {
    makeController();
    settings.set("alwaysAskDictationStyle", true);
    const int field = said("hi sam");
    pasted(field, "hi sam");
    ASSERT_TRUE(controller->viewModel.styleQuestion.get());
    ASSERT_TRUE(panel.keys);
    // Picks the first style, as the highlight was not moved.
    EXPECT_TRUE(panel.keys(36)); // Return picks the highlighted style
    answer(Outcome<Draft>::success(Draft{"hi sam", c.engine, c.reason, false, {}, {}}));
    const std::string reason = c.reason.value_or("-");
    if (c.says) {
      EXPECT_EQ(controller->viewModel.pastedLabel.get(), std::string(Controller::noRewriteLabel))
          << reason;
      EXPECT_EQ(controller->viewModel.finalTranscript.get(), Controller::noRewriteText) << reason;
      EXPECT_TRUE(controller->viewModel.isExpanded.get()) << reason;
    } else {
      EXPECT_NE(controller->viewModel.finalTranscript.get(), Controller::noRewriteText) << reason;
    }
    EXPECT_EQ(accessibility.edit(field).text, "hi sam") << "the words stay as said";
    // Ends the take without a further swap, so the controller can go before the next pass makes
    // its own.
    controller->keepRaw();
    controller.reset();
  }
}

// The style of the application in front (Super and the key), with the words back as said from
// the server and no model here: the raw words go in and the pill says there was no rewrite.
TEST_F(StyledTakeTest, AStyleTakeWithNoRewriteBehindItSaysSoToo) {
  using Engine = OnDeviceStyler::Engine;
  struct Case {
    Engine engine;
    std::optional<std::string> reason;
    bool fellBack;
    bool says;
  };
  // fellBack plays no part in the notice: the first two rows differ in it and both say there was
  // no rewrite. It only decides whether the words are tidied, giving "Hi sam" instead of "hi sam".
  for (const auto& c : std::vector<Case>{{Engine::cloud, "unavailable:none", false, true},
                                         {Engine::cloud, "unavailable:not-answering", true, true},
                                         {Engine::cloud, "too-long", false, false},
                                         {Engine::onDevice, "timeout", true, false}}) {
    const std::string reason = c.reason.value_or("-");
    makeController();
    said("hi sam");
    answer(Outcome<Draft>::success(Draft{"hi sam", c.engine, c.reason, c.fellBack, {}, {}}));
    EXPECT_EQ(pasteboard.current, c.fellBack ? "Hi sam" : "hi sam") << reason;
    EXPECT_EQ(controller->viewModel.finalTranscript.get() == Controller::noRewriteText, c.says)
        << reason;
    if (c.says) {
      EXPECT_EQ(controller->viewModel.pastedLabel.get(), std::string(Controller::noRewriteLabel));
      // The notice keeps the panel up for longer than an ordinary paste, so this waits well beyond
      // the reading time and the 10 s undo offer.
      after(4 + 11); // the reason is read, then the panel and its undo close
      EXPECT_TRUE(dismissed()) << reason;
    }
    controller.reset();
    trace.clear();
  }
}

TEST_F(StyledTakeTest, KeepRawDuringALateDraftLeavesThePastedText) {
  const int field = said("hi sam");
  after(2);
  pasted(field, "hi sam");
  styled("Hi Sam.");
  ASSERT_TRUE(controller->viewModel.draft.get());
  controller->keepRaw();
  // Longer than the 1.6 s countdown, to show that keeping the raw text stopped it and that the
  // swap does not come later.
  after(2);
  EXPECT_EQ(accessibility.edit(field).text, "hi sam");
  EXPECT_TRUE(dismissed());
}

// A press for a new take while this one is still on screen: a take whose text is still being
// made finishes behind the new one (its pill goes, its text still comes, and only then it
// closes); a card ends the way a new take ends each card.
TEST_F(StyledTakeTest, ATakeGivesWayToANewOne) {
  // No transcript has come yet, so the take goes on unseen: its panel is hidden, the dismissal
  // waits, and the text is still pasted when it arrives.
  take(false, true); // transcribing
  EXPECT_TRUE(controller->canGiveWay());
  controller->giveWay();
  clock.runPending();
  EXPECT_TRUE(controller->isBehind());
  EXPECT_FALSE(panel.visible);
  EXPECT_FALSE(dismissed());
  EXPECT_FALSE(panel.keys); // a take behind never takes the keys
  text("first words");
  EXPECT_EQ(pasteboard.current, "first words");
  EXPECT_EQ(keys.chords.size(), 1u);
  after(3);
  clock.runPending();
  EXPECT_TRUE(dismissed());

  struct Case {
    const char* name;
    std::function<void(StyledTakeTest&)> card;
    std::string pasted; // the clipboard once the take gave way
    std::size_t chords; // paste chords pressed in all
    std::string trace;  // the last trace line, when any
  };
  // A card cannot go on behind a new take, so giving way settles it at once with the choice that
  // keeps the user's words: a previewed draft is used, a held text goes raw, a question is
  // answered with the raw text and a review is confirmed.
  const std::vector<Case> cases = {
      {"a previewed draft is used",
       [](StyledTakeTest& t) {
         t.said("hi sam", true);
         t.styled("Hi Sam.");
       },
       "Hi Sam.", 1,
       "styled" + kMailPieces + "yes engine=ondevice took=0ms chars=7 changed=yes deliver=held"},
      {"a held text is delivered raw", [](StyledTakeTest& t) { t.said("hi sam"); }, "hi sam", 1,
       ""},
      {"the style question is kept raw",
       [](StyledTakeTest& t) {
         t.settings.set("alwaysAskDictationStyle", true);
         t.said("hi sam");
       },
       "hi sam", 1, "asked app=Mail host=- pocket=- guide=NO"},
      {"a text up for review is confirmed",
       [](StyledTakeTest& t) {
         t.take(false, false);
         t.text("for review");
       },
       "for review", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed because one of the cases turns the question on, and it would then also come up in
    // the cases after it.
    settings.remove("alwaysAskDictationStyle");
    makeController();
    keys.chords.clear();
    trace.clear();
    std::filesystem::remove(folder.path() / "cmdfn-trace.log");
    c.card(*this);
    EXPECT_TRUE(controller->canGiveWay());
    controller->giveWay();
    clock.runPending();
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(pasteboard.current, c.pasted);
    EXPECT_EQ(keys.chords.size(), c.chords);
    EXPECT_FALSE(controller->viewModel.styleQuestion.get());
    // An empty string means that the row makes no claim about the trace log.
    if (!c.trace.empty())
      EXPECT_EQ(lastTrace(), c.trace);
    // Longer than the holds, countdowns and undo offers used here, so a timer left over from the
    // old take would show as one more chord.
    after(30); // nothing more comes of the old take
    EXPECT_EQ(keys.chords.size(), c.chords);
    requests.clear();
    // A held take leaves a request that nobody answered; its completion is dropped so that it
    // cannot reach into the next case.
    pending = nullptr;
  }
}

// Takes made one after another as fast as a person makes them: the second is pressed for
// while the first is still stopping or being transcribed. The second records from its press,
// and the two texts reach the field once each, in the order they were said, whichever is
// transcribed first and however long the desktop takes with the first paste.
class TakesInARowTest : public TakeDeliveryTest {
public:
  // Both takes share the recorder, the transcriber, the panel, the pasteboard and the delivery
  // order, as two takes of one program do. Only the closing hooks differ, to tell in the trace
  // which one ended.
  TakesInARowTest() {
    Controller::Environment env = deliveryEnvironment();
    env.order = &order;
    first = std::make_shared<Controller>(env);
    second = std::make_shared<Controller>(env);
    first->onDismiss = [this] { trace.push_back("first closed"); };
    second->onDismiss = [this] { trace.push_back("second closed"); };
  }
  void record(Controller& take) {
    take.showPanel(FloatingPanelMode::quick, false);
    clock.runPending();
  }
  // `call` counts the transcriptions from 0 in the order they were asked for. A take that never
  // reached the transcriber has no number, so the index is not always that of the take.
  void answer(size_t call, const std::string& text) {
    ASSERT_GT(transcriber.calls.size(), call);
    transcriber.calls[call]({text});
    clock.runPending();
  }

  TakeDeliveryOrder order{clock};
  std::shared_ptr<Controller> first, second;
};

struct FreshRow final : TakesInARowTest { // each row starts from takes of its own
  void TestBody() override {}
};

TEST_F(TakesInARowTest, BothAreRecordedFromTheirPressAndPastedInOrder) {
  struct Case {
    double gap;         // from the first take's release to the second's press
    bool stopStillRuns; // the first take's audio is not back yet at the press
    bool secondFirst;   // the second take's text is ready before the first's
    bool heldOffer;     // the desktop takes its time with the first take's clipboard
  };
  // The rows cover the press during the stop and at several gaps after it, each order of the two
  // transcripts, and a slow clipboard. In each one the same two writes have to come out.
  const std::vector<Case> cases = {
      {0.05, true, false, false},  {0.05, true, true, false},  {0.15, false, true, true},
      {0.15, false, false, false}, {0.4, false, true, false},  {0.4, false, false, true},
      {1.0, false, true, true},    {1.0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "gap " << c.gap << (c.stopStillRuns ? " stopping" : "")
                 << (c.secondFirst ? " second first" : "") << (c.heldOffer ? " held offer" : ""));
    FreshRow t;
    t.pasteboard.holdOffer = c.heldOffer;
    t.record(*t.first);
    t.began();
    t.after(2);
    t.first->stopRecording(true);
    // Left out in the rows where the press comes first; there the first take's audio arrives only
    // after the second take has asked for the microphone.
    if (!c.stopStillRuns)
      t.captured(-20);
    t.after(c.gap);
    // The press: the first take gives way (as the hot keys ask) and the second starts at once.
    ASSERT_TRUE(t.first->canGiveWay());
    t.first->giveWay();
    t.record(*t.second);
    EXPECT_TRUE(t.first->isBehind());
    if (c.stopStillRuns) {
      // The second start waits in the recorder's queue. captured answers the first take's stop and
      // then runs the queue, so `starting` is filled one line later.
      EXPECT_FALSE(t.recorder.starting); // the microphone is the first take's until it stops
      t.captured(-20);
    }
    ASSERT_TRUE(t.recorder.starting) << "the second take's capture did not start";
    t.began();
    EXPECT_TRUE(t.second->isRecordingActive());
    t.after(2);
    t.second->stopRecording(true);
    t.captured(-20);
    ASSERT_EQ(t.transcriber.calls.size(), 2u);
    // The second text is ready but must wait: nothing is written to the pasteboard and the take
    // stays in processing until the first one has had its turn.
    if (c.secondFirst) {
      t.answer(1, "then the second");
      EXPECT_TRUE(t.pasteboard.writes.empty()) << "the second take's text went first";
      EXPECT_EQ(t.second->state(), FloatingPanelState::processing);
    }
    t.answer(0, "first the first");
    if (!c.secondFirst)
      t.answer(1, "then the second");
    if (c.heldOffer) { // the first take's clipboard is offered only now: nothing overtook it
      EXPECT_EQ(t.pasteboard.writes, Strings{"first the first"});
      EXPECT_TRUE(t.keys.chords.empty());
      // One offer for each take's clipboard. The first lets the first chord go and the second take
      // write; the second offer then lets the second chord go.
      t.pasteboard.offer();
      t.clock.runPending();
      t.pasteboard.offer();
      t.clock.runPending();
    }
    // The second text begins with a space because it follows the first one in the same field;
    // without it the two sentences would run together.
    EXPECT_EQ(t.pasteboard.writes, (Strings{"first the first", " then the second"}));
    EXPECT_EQ(t.keys.chords.size(), 2u);
    t.after(5);
    t.clock.runPending();
    EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), "first closed"), 1);
    EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), "second closed"), 1);
    // The take behind never touched the second take's capture.
    EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), "rec.cancel"), 0);
  }
}

// A take stopped for review (Alt held) and then given way to while it is still transcribed
// has no card to be reviewed in: its text goes in as a new take confirms a reviewed one, before
// the new take's, and never holds the next one up.
TEST_F(TakesInARowTest, ATakeHeldForReviewBehindANewOneIsDelivered) {
  record(*first);
  began();
  after(1);
  // Stopped with false, so on its own this take would open a review card. Giving way removes the
  // place for that card, and the text is delivered instead.
  first->stopRecording(false);
  captured(-20);
  first->giveWay();
  record(*second);
  began();
  after(1);
  second->stopRecording(true);
  captured(-20);
  // The newer text comes first and has to wait, although the older take was meant for review. If
  // that take waited for a confirmation, the newer one would never go.
  answer(1, "the new one");
  answer(0, "held for review");
  EXPECT_EQ(pasteboard.writes, (Strings{"held for review", " the new one"}));
}

// A take that goes nowhere (nothing heard, cancelled) lets the next one paste at once.
TEST_F(TakesInARowTest, ATakeThatDeliversNothingDoesNotHoldTheNextOneUp) {
  for (const bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "nothing heard" : "cancelled");
    FreshRow t;
    t.record(*t.first);
    t.began();
    t.after(1);
    if (silent) {
      t.first->stopRecording(true);
      // Far below the limit of -45, so the take is dropped without a transcription. The cancelled
      // take does not ask for one either, and therefore answer(0) below belongs to the second
      // take.
      t.captured(-90);
    } else {
      t.first->cancelTake();
      t.captured(-20);
    }
    t.first->giveWay();
    t.record(*t.second);
    t.began();
    t.after(1);
    t.second->stopRecording(true);
    t.captured(-20);
    t.answer(0, "only this");
    // The text has no space in front, because nothing was pasted before it.
    EXPECT_EQ(t.pasteboard.writes, Strings{"only this"});
  }
}

// A take behind a newer one that gives no text has no card to retry it from: its audio is kept
// for the next start, and the newer take's text still goes.
TEST_F(TakesInARowTest, ATakeBehindThatGivesNoTextKeepsItsAudio) {
  using Failure = Controller::Transcriber::Failure;
  const struct {
    const char* name;
    Controller::Transcriber::Outcome outcome;
    const char* line;
  } cases[] = {
      {"failed", {std::nullopt, Failure::other, "decoder gone"}, "could not be transcribed"},
      {"no speech found", {std::nullopt, Failure::emptyAudio, "none"}, "came back empty"},
      {"blank", {std::string(" ")}, "came back empty"},
  };
  // The outcome is passed to calls[0] directly, as text and fails would answer the newer take
  // instead. The three outcomes share one ending and differ only in the words of the log line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRow t;
    t.record(*t.first);
    t.began();
    t.after(1);
    t.first->stopRecording(true);
    t.captured(-20);
    t.first->giveWay();
    t.record(*t.second);
    t.began();
    t.after(1);
    t.second->stopRecording(true);
    t.captured(-20);
    t.transcriber.calls[0](c.outcome);
    t.clock.runPending();
    // The audio is handed over to be kept and the first take closes by itself; both have to happen
    // without a card or a key press, since the take is no longer on screen.
    EXPECT_EQ(t.kept, std::vector{t.folder.path() / "take.m4a"});
    EXPECT_EQ(std::count_if(t.trace.begin(), t.trace.end(),
                            [&](const std::string& l) {
                              return l.find(c.line) != std::string::npos &&
                                     l.find("offered at the next start") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), "first closed"), 1);
    t.answer(1, "the new one");
    // A take without text must give up its turn in the order, or the newer text would wait for it
    // for ever.
    EXPECT_EQ(t.pasteboard.writes, Strings{"the new one"});
  }
}

// A failed take keeps its audio for a retry: a press never throws it away, it says why.
TEST_F(TakeDeliveryTest, AFailedTakeDoesNotGiveWay) {
  take(false, true);
  fails();
  EXPECT_FALSE(controller->canGiveWay());
  // The press is answered with a notice on the card itself, and the failed result stays. Retrying
  // settles the card, so the notice goes with it.
  controller->tellNewTakeWaits();
  EXPECT_EQ(controller->viewModel.pressNotice.get(), Controller::retryFirstNotice);
  EXPECT_TRUE(controller->hasFailedResult());
  controller->retryFailed();
  EXPECT_FALSE(controller->viewModel.pressNotice.get());
}

TEST_F(StyledTakeTest, SwitchingApplicationsDuringATake) {
  take(true, true);
  EXPECT_EQ(prepared, (Strings{"Mail|email"}));
  // A matched take follows the user: target, label and prepared style all change to the new
  // application while the audio is being handled. The second entry in `prepared` shows that the
  // examples were fetched again.
  workspace.activate(Workspace::Application{"Slack", "com.tinyspeck.slackmacgap", 41});
  clock.runPending();
  EXPECT_EQ(controller->viewModel.target.get()->appName, "Slack");
  ASSERT_TRUE(controller->viewModel.destination.get());
  EXPECT_EQ(controller->viewModel.destination.get()->toneLabel, "Casual");
  EXPECT_EQ(prepared, (Strings{"Mail|email", "Slack|text"}));
  EXPECT_EQ(controller->takeExamples().size(), 1u);
  text("hello");
  controller->dismissPanel();
  clock.runPending();
  // A plain take: only the target follows.
  prepared.clear();
  // A plain take is not written in the application's style, so only the target follows and no
  // style is prepared.
  take(false, true);
  workspace.activate(Workspace::Application{"Mail", "com.apple.mail", 40});
  clock.runPending();
  EXPECT_EQ(controller->viewModel.target.get()->appName, "Mail");
  EXPECT_FALSE(controller->viewModel.destination.get());
  EXPECT_TRUE(prepared.empty());
}

TEST_F(StyledTakeTest, TheBadgeLabelOfADestination) {
  struct Case {
    const char* name;
    std::optional<NoteSourceContext> source;
    std::function<void(SettingsStore&)> setup;
    bool person;
    std::string label;
  };
  // Makes a setup step that stores one tone for one key. The whole dictionary is replaced, so an
  // application has no tone but the one its row gives.
  const auto tone = [](const std::string& key, int value) {
    return [key, value](SettingsStore& s) {
      SettingsStore::Dictionary tones;
      tones.entries[key] = value;
      s.set("appWritingTone.v1", tones);
    };
  };
  const auto none = [](SettingsStore&) {};
  const Case cases[] = {
      {"no source", std::nullopt, none, false, "Notes"},
      {"a person style", NoteSourceContext{"Mail", "com.apple.mail", {}}, none, true, "Your style"},
      {"loose", NoteSourceContext{"Mail", "com.apple.mail", {}}, tone("com.apple.mail", 0), false,
       "Casual"},
      {"direct site", NoteSourceContext{"Google Chrome", "com.google.Chrome", "www.example.org"},
       tone("example.org", 4), false, "Direct"},
      {"mail", NoteSourceContext{"Mail", "com.apple.mail", {}}, none, false, "Email"},
      {"chat", NoteSourceContext{"Slack", "com.tinyspeck.slackmacgap", {}}, none, false, "Casual"},
      {"unknown, balanced", NoteSourceContext{"Sketch", "com.bohemiancoding.sketch3", {}},
       tone("com.bohemiancoding.sketch3", 2), false, "Plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows without a tone rely on this, as the value of an earlier row would still be in the
    // settings.
    settings.remove("appWritingTone.v1");
    c.setup(settings);
    EXPECT_EQ(Controller::destinationStyleLabel(c.source, settings, [&] { return c.person; }),
              c.label);
  }
}

// A matched take shows the style it is written in while it records, from its source at the
// start; a plain take shows none.
TEST_F(TakeDeliveryTest, AMatchedTakeShowsItsStyleLabelFromTheStart) {
  struct Case {
    const char* name;
    bool matched;
    std::optional<NoteSourceContext> source;
    std::optional<std::string> label;
  } cases[] = {
      {"plain", false, NoteSourceContext{"Notes", "org.gnome.Notes", {}}, std::nullopt},
      {"matched, an application", true, NoteSourceContext{"Notes", "org.gnome.Notes", {}},
       "Notes \u00B7 general"},
      {"matched, a mail client", true, NoteSourceContext{"Mail", "com.apple.mail", {}},
       "Mail \u00B7 email"},
      {"matched, a browser tab", true,
       NoteSourceContext{"Google Chrome", "com.google.Chrome", "WWW.GitHub.com"},
       "github.com \u00B7 note"},
      {"matched, nothing in front", true, std::nullopt, "Matching the app you are in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source = c.source;
    controller->showPanel(FloatingPanelMode::standard, c.matched);
    EXPECT_EQ(controller->viewModel.matchAppLabel.get(), c.label);
    EXPECT_EQ(controller->viewModel.state.get(), FloatingPanelState::recording);
    controller->dismissPanel();
    clock.runPending();
  }
}

TEST_F(TakeDeliveryTest, EachStartReadiesTheVocabularyForItsDestination) {
  controller->showPanel(FloatingPanelMode::standard, false);
  // Without a source the vocabulary is still prepared, and is told that there is no destination;
  // the call must not be left out, or words readied for the last application would stay.
  source.reset();
  controller->showPanel(FloatingPanelMode::standard, false);
  ASSERT_EQ(vocabularyFor.size(), 2u);
  EXPECT_EQ(vocabularyFor[0], (NoteSourceContext{"Notes", "org.gnome.Notes", {}}));
  EXPECT_FALSE(vocabularyFor[1]);
}

using Actions = std::vector<MeetingAction>;
using ActionKind = MeetingAction::Kind;
using ActionApp = MeetingAction::App;

// Title and app go through the constructor and the rest is set afterwards, so fields that a test
// does not name keep their defaults.
MeetingAction followUp(const std::string& title, ActionApp app, ActionKind kind, double confidence,
                       const std::string& whenHint = "", const std::string& quote = "") {
  MeetingAction action{title, app};
  action.kind = kind;
  action.confidence = confidence;
  action.whenHint = whenHint;
  action.quote = quote;
  return action;
}

// "title>app" of each action, in order.
Strings offered(const Actions& actions) {
  Strings out;
  for (const auto& a : actions)
    out.push_back(a.title + ">" + MeetingAction::rawValue(a.app));
  return out;
}

// A text source of follow-up actions that answers when the test says so.
struct ScriptedActionSource {
  // Records each text it was asked about and keeps the latest completion. A second request before
  // an answer replaces the first completion, which can then no longer be called.
  void operator()(const std::string& text, std::function<void(Outcome<Actions>)> done) {
    texts.push_back(text);
    pending = std::move(done);
  }
  void answer(Actions actions) {
    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)(Outcome<Actions>::success(std::move(actions)));
  }
  Strings texts;
  std::function<void(Outcome<Actions>)> pending;
};

// Runs confirmed actions when the test finishes them, with the outcome it gives.
class ScriptedActionRunner final : public MeetingActionRunner {
public:
  // Its record of done actions lives in the test's own settings, not the user's.
  explicit ScriptedActionRunner(SettingsStore& defaults)
      : MeetingActionRunner(Environment{.defaults = &defaults}) {}
  // An empty optional stands for a run that ended without an outcome, which the panel must turn
  // into a message of its own.
  void finish(std::optional<Outcome> outcome) {
    ASSERT_TRUE(finishing);
    std::exchange(finishing, nullptr)(std::move(outcome));
  }
  Strings ran;
  Finished finishing;

protected:
  // Takes the place of really doing the action: the title is noted and the run stays open until
  // finish, so a test can look at the panel in between.
  void perform(const MeetingAction& action, const std::optional<Draft>&,
               Finished finished) override {
    ran.push_back(action.title);
    finishing = std::move(finished);
  }
};

const std::string kSevenWords = "email sam the notes and book Friday";

// A matched take whose transcript is scanned by a scripted extractor.
class FollowUpTest : public StyledTakeTest {
public:
  FollowUpTest() {
    // The lambdas call the fixture's own sources through `this` instead of copying them. A copy
    // would keep the completion inside the controller, where answer could not reach it.
    makeController([this](Controller::Environment& env) {
      env.extractActions = [this](const std::string& text, auto done) { extractor(text, done); };
      env.liveActions = [this](const std::string& text, auto done) { live(text, done); };
      env.actionRunner = &runner;
    });
    // Notes when the search indicator was turned on, since the final value cannot show whether it
    // was ever visible or from which moment.
    controller->viewModel.isFindingActions.changed.connect([this](const bool& finding) {
      if (finding)
        searchShownAt.push_back(clock.now());
    });
  }
  // A take of seven words, its rewrite delivered at once; the scan is waiting for its answer.
  void scanned() {
    said(kSevenWords);
    styled("Email Sam the notes and book Friday.");
    // The scan gets the words as they were said, not the rewrite, and it is asked for before or
    // with the delivery, so it is already waiting here.
    ASSERT_EQ(extractor.texts.back(), kSevenWords);
  }
  int line(const std::string& text) const {
    return int(std::count(trace.begin(), trace.end(), text));
  }

  ScriptedActionSource extractor, live;
  ScriptedActionRunner runner{settings};
  std::vector<TimePoint> searchShownAt;
};

// The three actions stand for the usual paths: an app that can be offered directly, one without an
// app that has to be rerouted, and one with a day and time.
const MeetingAction kMail = followUp("Email Sam", ActionApp::gmail, ActionKind::email, 0.9);
const MeetingAction kBank =
    followUp("Call the bank", ActionApp::unknown, ActionKind::task, 0.8, "", "call the bank");
const MeetingAction kRoom =
    followUp("Book the room", ActionApp::calendar, ActionKind::calendar, 0.7, "Friday at 3 pm");

TEST_F(FollowUpTest, WhereAnActionWithoutAUsableAppGoes) {
  struct Case {
    const char* name;
    MeetingAction action;
    std::optional<ActionApp> to;
  };
  const auto make = [](ActionApp app, ActionKind kind, const std::string& when,
                       const std::string& quote = "", const std::string& detail = "") {
    MeetingAction a = followUp("Meet Jo", app, kind, 0.9, when, quote);
    a.detail = detail;
    return a;
  };
  // Only the apps `unknown` and `files` are rerouted; an action with a named app stays out even if
  // it is a plain task. Tasks and files become reminders, and a calendar action needs a day or
  // clock time in its hint, quote or detail. An e-mail or message has no substitute.
  const Case cases[] = {
      {"an unknown task: a reminder", make(ActionApp::unknown, ActionKind::task, ""),
       ActionApp::reminders},
      {"a file kind: a reminder", make(ActionApp::files, ActionKind::file, ""),
       ActionApp::reminders},
      {"a calendar kind with a time in its hint",
       make(ActionApp::unknown, ActionKind::calendar, "tomorrow at 3 pm"), ActionApp::calendar},
      {"with a day in its quote", make(ActionApp::unknown, ActionKind::calendar, "", "on monday"),
       ActionApp::calendar},
      {"with a clock in its detail",
       make(ActionApp::files, ActionKind::calendar, "", "", "at 15:30"), ActionApp::calendar},
      {"a calendar kind with no time", make(ActionApp::unknown, ActionKind::calendar, "soon"),
       std::nullopt},
      {"an e-mail kind", make(ActionApp::unknown, ActionKind::email, "tomorrow"), std::nullopt},
      {"a message kind", make(ActionApp::files, ActionKind::message, ""), std::nullopt},
      {"WhatsApp", make(ActionApp::whatsapp, ActionKind::task, ""), std::nullopt},
      {"Slack", make(ActionApp::slack, ActionKind::task, ""), std::nullopt},
      {"Messages", make(ActionApp::sms, ActionKind::task, ""), std::nullopt},
      {"our notes", make(ActionApp::orvindle, ActionKind::task, ""), std::nullopt},
      {"Notes", make(ActionApp::appleNotes, ActionKind::task, ""), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto routed = controller->rerouteAction(c.action);
    ASSERT_EQ(routed.has_value(), c.to.has_value());
    if (!routed)
      continue;
    EXPECT_EQ(routed->app, *c.to);
    // Comparing with a copy that differs in the app alone shows that rerouting keeps the title,
    // the times and the confidence.
    MeetingAction same = c.action; // nothing else changes
    same.app = *c.to;
    EXPECT_EQ(*routed, same);
  }
}

TEST(SpokenTimeTest, TheDayAndClockTimeSaidInAnAction) {
  struct Case {
    const char* name;
    Strings texts;
    std::optional<std::string> at; // "day hh:mm" of December 2026, UTC
    bool explicitTime;
  };
  // The clock stands at 10:00 on the 17th. A time that has already passed stays on that day, as
  // 09:05 and 12 am show. A clock time in a later text is preferred to a day in an earlier one and
  // is not joined with it: "tomorrow" and "at 15:30" give the 17th.
  const Case cases[] = {
      {"a weekday and a time", {"friday at 3 pm"}, "18 15:00", true},
      {"minutes and dots", {"call at 3:30 p.m."}, "17 15:30", true},
      {"a 24-hour clock", {"", "at 09:05"}, "17 09:05", true},
      {"noon", {"lunch at noon"}, "17 12:00", true},
      {"twelve at night", {"12 am"}, "17 00:00", true},
      {"the time wins over an earlier day", {"tomorrow", "at 15:30"}, "17 15:30", true},
      {"a day alone", {"Tomorrow"}, "18 00:00", false},
      {"today's weekday is today", {"thursday"}, "17 00:00", false},
      {"no time said", {"soon", "13 pm", "later"}, std::nullopt, false},
  };
  // The value is copied into a string, because the pointer from getenv may no longer be valid once
  // setenv has changed the variable.
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  // setenv alone does not reach the C library's time functions for certain; tzset makes them read
  // the new zone.
  tzset();
  // Thursday 17 December 2026, 10:00 UTC.
  const WallTime now = std::chrono::system_clock::from_time_t(1797501600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = SpokenTimeParser::detect(c.texts, now);
    ASSERT_EQ(found.has_value(), c.at.has_value());
    if (!found)
      continue;
    const std::time_t t = std::chrono::system_clock::to_time_t(found->date);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // "18 15:00" is eight characters and a terminating zero, so 16 are enough.
    char text[16];
    std::strftime(text, sizeof text, "%d %H:%M", &utc);
    EXPECT_EQ(text, *c.at);
    // tm_mon counts from 0, so 11 is December.
    EXPECT_EQ(utc.tm_mon, 11);
    EXPECT_EQ(found->hasExplicitTime, c.explicitTime);
    EXPECT_FALSE(found->matchedText.empty());
  }
  // The zone belongs to the whole process. It is put back, or removed if there was none, so that
  // tests run later see the zone they would have had.
  if (zone)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(FollowUpTest, WhichActionsAreOffered) {
  struct Case {
    const char* name;
    Actions actions;
    Strings offers;
  };
  const auto at = [](MeetingAction a, double confidence) {
    a.confidence = confidence;
    return a;
  };
  // The same title and quote as kMail but another app: it counts as the same action, and the one
  // that came first is kept.
  MeetingAction mailAgain = kMail;
  mailAgain.app = ActionApp::outlook;
  // Direct actions keep the order they were given in, and rerouted ones follow. In the last row
  // the bank's action is rerouted and so becomes the fourth, which the limit of three cuts off;
  // the confidence of 0.95 does not move its action forward.
  const Case cases[] = {
      {"0.6 is enough", {at(kMail, 0.6)}, {"Email Sam>gmail"}},
      {"0.59 is not", {at(kMail, 0.59)}, {}},
      {"rerouted ones follow the direct ones",
       {kBank, kMail},
       {"Email Sam>gmail", "Call the bank>reminders"}},
      {"a rerouted one below the threshold", {at(kBank, 0.59), kMail}, {"Email Sam>gmail"}},
      {"apps that are never offered",
       {followUp("Ping Jo", ActionApp::slack, ActionKind::message, 1),
        followUp("Text Jo", ActionApp::sms, ActionKind::message, 1),
        followUp("Jot it", ActionApp::appleNotes, ActionKind::task, 1)},
       {}},
      {"the same title and quote once", {kMail, mailAgain}, {"Email Sam>gmail"}},
      {"three at most",
       {kMail, kRoom, kBank, followUp("Mail Jo", ActionApp::outlook, ActionKind::email, 0.95)},
       {"Email Sam>gmail", "Book the room>calendar", "Mail Jo>outlook"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(offered(controller->offerableActions(c.actions)), c.offers);
  }
}

TEST_F(FollowUpTest, TheWatchShowsItsSearchOnlyAfterAQuietMoment) {
  struct Case {
    const char* name;
    double answerAfter;
    bool searchShown;
    Strings offers;
  };
  // An answer at 0.55 s comes within the quiet 0.6 s, so the search never shows. At 3 s it has
  // been visible since 0.6 s. At 9 s the watch had given up at 8.6 s, and the answer is ignored.
  const Case cases[] = {
      {"within 0.6 s", 0.55, false, {"Email Sam>gmail"}},
      {"later", 3, true, {"Email Sam>gmail"}},
      {"after 8.6 s: dropped", 9, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    searchShownAt.clear();
    trace.clear();
    scanned();
    // The clock has not moved since the scan was asked for, so this is the moment from which the
    // 0.6 s are counted.
    const TimePoint start = clock.now();
    EXPECT_TRUE(controller->followUpWatchRunning());
    after(c.answerAfter);
    extractor.answer({kMail});
    // Lets the watch see the answer; for the answer at 0.55 s this goes beyond 0.6 s, which shows
    // that the search does not flash up afterwards.
    after(0.1);
    EXPECT_FALSE(controller->followUpWatchRunning());
    EXPECT_FALSE(controller->viewModel.isFindingActions.get());
    EXPECT_EQ(offered(controller->viewModel.pendingActions.get()), c.offers);
    ASSERT_EQ(searchShownAt.size(), c.searchShown ? 1u : 0u);
    if (c.searchShown) // shown from the end of the quiet phase
      EXPECT_EQ(searchShownAt[0] - start, seconds(0.6));
    if (c.offers.empty())
      EXPECT_EQ(line("[FollowUp] nothing offerable. candidates: [\"none\"] (need one of "
                     "[\"calendar\", \"gmail\", \"outlook\", \"reminders\"] at 0.6+)"),
                1);
    else
      EXPECT_EQ(line("[FollowUp] offering gmail"), 1);
    controller->dismissPanel();
    clock.runPending();
  }
}

TEST_F(FollowUpTest, NothingOfferableIsLoggedWithEveryCandidateThenThePanelFolds) {
  scanned();
  // Each one fails for its own reason: Slack is never offered whatever its confidence, and 0.59 is
  // just below the limit of 0.6. The log lists both, so a missing offer can be explained from it.
  extractor.answer({followUp("Ping Jo", ActionApp::slack, ActionKind::message, 0.95),
                    followUp("Email Jo", ActionApp::gmail, ActionKind::email, 0.59)});
  after(0.05);
  EXPECT_EQ(line("[FollowUp] extractor returned 2: slack/0.95 \"Ping Jo\", gmail/0.59 "
                 "\"Email Jo\""),
            1);
  EXPECT_EQ(line("[FollowUp] nothing offerable. candidates: [\"slack/0.95\", \"gmail/0.59\"] "
                 "(need one of [\"calendar\", \"gmail\", \"outlook\", \"reminders\"] at 0.6+)"),
            1);
  EXPECT_FALSE(dismissed());
  after(10 + 1.2); // closes once the rewrite's undo offer is over
  EXPECT_TRUE(dismissed());
}

TEST_F(StyledTakeTest, TheExtractorOfThisSystemIsNotConfigured) {
  // No extractor is set in this fixture. The scan's failure is handled like an answer without
  // actions: it is logged, the watch ends and the panel closes in its usual time.
  said(kSevenWords);
  styled("Email Sam the notes and book Friday.");
  after(0.6);
  const Strings expected{
      "[FloatingPanel] Action scan failed: Action extraction is not configured on this computer.",
      "[FollowUp] extractor returned 0: ",
      "[FollowUp] nothing offerable. candidates: [\"none\"] (need one of [\"calendar\", "
      "\"gmail\", \"outlook\", \"reminders\"] at 0.6+)"};
  for (const auto& l : expected)
    EXPECT_EQ(std::count(trace.begin(), trace.end(), l), 1) << l;
  EXPECT_FALSE(controller->viewModel.isFindingActions.get());
  EXPECT_FALSE(controller->followUpWatchRunning());
  after(10 + 1.2);
  EXPECT_TRUE(dismissed());
}

TEST_F(FollowUpTest, TheOfferKeys) {
  scanned();
  extractor.answer({kMail, kRoom});
  after(0.05);
  auto& m = controller->viewModel;
  // With two offers on screen the panel takes the keyboard; their order is Mail at index 0 and
  // Room at index 1.
  ASSERT_TRUE(panel.keys); // the offers take the keyboard
  struct Step {
    uint16_t key;
    bool consumed;
    int focused;
    std::optional<std::string> opened;
    size_t offers;
  };
  const std::string mail = kMail.id(), room = kRoom.id();
  // Moving the focus while an offer is open also opens the neighbour in its place. Escape works in
  // two steps: it first closes the open offer and then drops them all, so one press too many does
  // not happen unseen.
  const Step steps[] = {
      {124, true, 1, {}, 2},                         // right
      {124, true, 0, {}, 2},                         // wraps
      {123, true, 1, {}, 2},                         // left wraps back
      {0, false, 1, {}, 2},                          // not an offer key
      {36, true, 1, room, 2},                        // Return opens the focused offer
      {123, true, 0, mail, 2},                       // the opened offer follows the focus
      {53, true, 0, {}, 2},                          // Escape closes it
      {76, true, 0, mail, 2},                        // keypad Enter opens
      {53, true, 0, {}, 2},    {53, true, 0, {}, 0}, // a second Escape drops every offer
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + " then focus " + std::to_string(s.focused));
    ASSERT_TRUE(panel.keys);
    EXPECT_EQ(panel.keys(s.key), s.consumed);
    EXPECT_EQ(m.focusedActionIndex.get(), s.focused);
    EXPECT_EQ(m.expandedActionID.get(), s.opened);
    EXPECT_EQ(m.isExpanded.get(), s.opened.has_value());
    EXPECT_EQ(m.pendingActions.get().size(), s.offers);
  }
  EXPECT_FALSE(panel.keys); // nothing left to answer
  // Opening an offer with Return or Enter is not a confirmation: after all these steps no action
  // has run.
  EXPECT_TRUE(runner.ran.empty());
}

TEST_F(FollowUpTest, ASingleOfferIsOpenedThenRunByReturn) {
  scanned();
  extractor.answer({kMail});
  after(0.05);
  // With one offer the arrows have nowhere to go and are passed on to the application in front.
  // The first Return opens the offer and the second runs it, so a single stray press runs nothing.
  EXPECT_FALSE(panel.keys(124)); // arrows are not taken with one offer
  EXPECT_FALSE(panel.keys(123));
  EXPECT_TRUE(panel.keys(36));
  EXPECT_EQ(controller->viewModel.expandedActionID.get(), kMail.id());
  EXPECT_TRUE(panel.keys(36));
  clock.runPending();
  EXPECT_EQ(runner.ran, Strings{"Email Sam"});
}

TEST_F(FollowUpTest, AnOfferShownOpenedConfirmedAndTheRestSkipped) {
  scanned();
  after(1);
  extractor.answer({kMail, kBank});
  after(0.05);
  auto& m = controller->viewModel;
  EXPECT_EQ(offered(m.pendingActions.get()),
            (Strings{"Email Sam>gmail", "Call the bank>reminders"}));
  EXPECT_FALSE(m.actionIsProvisional.get());
  // Confirming needs an opened offer. While it runs, the other offers are hidden and the keyboard
  // is given back, and the search indicator shows that work is going on.
  controller->expandAction(kMail);
  controller->confirmAction();
  EXPECT_TRUE(m.pendingActions.get().empty());
  EXPECT_TRUE(m.isFindingActions.get()); // the run shows work in progress
  EXPECT_FALSE(panel.keys);
  clock.runPending();
  ASSERT_EQ(runner.ran, Strings{"Email Sam"});
  // The second confirmation comes while the first run is open and is ignored, not queued: `ran`
  // still has one entry.
  controller->expandAction(kBank);
  controller->confirmAction(); // one run at a time
  clock.runPending();
  EXPECT_EQ(runner.ran.size(), 1u);
  runner.finish(MeetingActionRunner::Outcome{MeetingActionRunner::Outcome::Kind::done,
                                             "Draft saved in Gmail.", ""});
  clock.runPending();
  EXPECT_FALSE(m.isFindingActions.get());
  EXPECT_TRUE(m.actionSucceeded.get());
  EXPECT_EQ(m.actionOutcome.get(), "Draft saved in Gmail.");
  after(1.99);
  EXPECT_TRUE(m.actionOutcome.get());
  after(0.01); // a success shows for 2 s, then the rest comes back
  EXPECT_FALSE(m.actionOutcome.get());
  EXPECT_EQ(offered(m.pendingActions.get()), Strings{"Call the bank>reminders"});
  ASSERT_TRUE(panel.keys);
  // Skipping the last offer releases the keyboard, but the panel stays for the rewrite's undo and
  // closes with it.
  controller->skipAction();
  EXPECT_TRUE(m.pendingActions.get().empty());
  EXPECT_FALSE(panel.keys);
  EXPECT_FALSE(dismissed());
  after(10);
  EXPECT_TRUE(dismissed()); // once the rewrite's undo is over
}

TEST_F(FollowUpTest, AFailedRunIsReadForFourSeconds) {
  struct Case {
    const char* name;
    std::optional<MeetingActionRunner::Outcome> outcome;
    std::string message;
  };
  using Kind = MeetingActionRunner::Outcome::Kind;
  // With no outcome there is no message to show, so the panel uses a general one. A missing
  // connection is shown in the same way as a failure.
  const Case cases[] = {
      {"no outcome", std::nullopt, "That did not work."},
      {"failed", MeetingActionRunner::Outcome{Kind::failed, "Could not reach Gmail.", ""},
       "Could not reach Gmail."},
      {"needs a connection",
       MeetingActionRunner::Outcome{Kind::needsConnection, "Connect Gmail first.", "gmail"},
       "Connect Gmail first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scanned();
    extractor.answer({kMail, kRoom});
    after(0.05);
    // Room is opened before the skip, so the skip removes Room and not the first offer in the
    // list.
    controller->expandAction(kRoom);
    controller->skipAction(); // the opened one goes, the other stays
    EXPECT_EQ(offered(controller->viewModel.pendingActions.get()), Strings{"Email Sam>gmail"});
    controller->expandAction(kMail);
    controller->confirmAction();
    clock.runPending();
    runner.finish(c.outcome);
    clock.runPending();
    auto& m = controller->viewModel;
    EXPECT_FALSE(m.actionSucceeded.get());
    EXPECT_EQ(m.actionOutcome.get(), c.message);
    EXPECT_TRUE(m.isExpanded.get());
    // A failure stays for 4 s, twice as long as a success, and opens the card so that its message
    // can be read. The two steps fix the end from both sides.
    after(3.99);
    EXPECT_TRUE(m.actionOutcome.get());
    after(0.01);
    EXPECT_FALSE(m.actionOutcome.get());
    EXPECT_FALSE(controller->isActionRunning());
    controller->dismissPanel();
    clock.runPending();
    // The record of finished runs is emptied for the next case, as the runner is shared.
    runner.ran.clear();
  }
}

TEST_F(FollowUpTest, LiveScansWhileRecording) {
  controller->showPanel(FloatingPanelMode::standard, true);
  clock.runPending();
  began();
  const std::string eight = "remind me to call the bank on friday"; // 8 words, 36 characters
  transcriber.publish("remind me to call the bank");                // 6 words
  // Six words are too few for a live scan, however long the speaker pauses.
  after(1.2);
  EXPECT_TRUE(live.texts.empty());
  transcriber.publish(eight);
  // The wait runs from the last change: 1.0 s after the first text a new one restarts it, and the
  // scan comes 1.1 s after the second text, with that text.
  after(1.0);
  transcriber.publish(eight + " ok"); // the debounce starts again
  after(1.09);
  EXPECT_TRUE(live.texts.empty());
  after(0.01);
  ASSERT_EQ(live.texts, Strings{eight + " ok"});
  live.answer({kBank});
  clock.runPending();
  EXPECT_EQ(offered(controller->viewModel.pendingActions.get()),
            Strings{"Call the bank>reminders"});
  EXPECT_TRUE(controller->viewModel.actionIsProvisional.get());
  // Live offers are only a first guess while the user is still speaking, so they do not open the
  // card and a Return goes to the application in front.
  EXPECT_FALSE(controller->viewModel.isExpanded.get());
  EXPECT_FALSE(controller->handlePanelKey(36)); // provisional offers take no keys
  // Growth is measured from the text last scanned, 39 characters long. This one has 58, which is
  // 19 more and not enough; with " x" it has 60, and 21 more start the second scan.
  const std::string longer = eight + " ok and also email sam";
  transcriber.publish(longer); // grown by 19: not enough
  after(1.2);
  EXPECT_EQ(live.texts.size(), 1u);
  transcriber.publish(longer + " x"); // by 21
  after(1.2);
  ASSERT_EQ(live.texts.size(), 2u);
  live.answer({});
  clock.runPending();
  // This text has grown far enough, but a take is allowed two live scans, so the third is not
  // made.
  transcriber.publish(longer + " x and then something else entirely");
  after(1.2);
  EXPECT_EQ(controller->liveScanCount(), 2); // two per take
  EXPECT_EQ(live.texts.size(), 2u);
  recordFor();
  controller->stopRecording(true);
  captured(-20);
  text(kSevenWords);
  EXPECT_TRUE(transcriber.liveSubscription.expired()); // the take scan ends the live scan
  styled("Email Sam the notes and book Friday.");
  // The final scan found nothing. Its empty answer must also remove the offers guessed from the
  // live text, which the full text did not bear out.
  extractor.answer({});
  after(0.05);
  EXPECT_TRUE(controller->viewModel.pendingActions.get().empty()); // provisional ones cleared
}

TEST_F(FollowUpTest, NoLiveScanBesideTheTakeScanOrWithFollowUpsOff) {
  controller->showPanel(FloatingPanelMode::standard, true);
  clock.runPending();
  began();
  // Nine words are enough for a scan, but the take is stopped about 0.2 s later. The take scan
  // begins within the 1.1 s wait and ends the live one before it has asked anything.
  transcriber.publish("remind me to call the bank on friday please");
  recordFor();
  controller->stopRecording(true);
  captured(-20);
  text(kSevenWords); // the take scan starts before the debounce ends
  after(1.2);
  EXPECT_TRUE(live.texts.empty());
  controller->dismissPanel();
  clock.runPending();
  // With follow-ups turned off the controller does not subscribe to the live text at all, so there
  // is no listener that could start a scan.
  settings.set("cmdFnFollowUpsEnabled", false);
  controller->showPanel(FloatingPanelMode::standard, true);
  clock.runPending();
  EXPECT_TRUE(transcriber.liveSubscription.expired());
  recorder.starting = nullptr; // the start holds the take
}

TEST_F(FollowUpTest, DismissalStopsTheScanAndTheWatch) {
  scanned();
  after(1); // searching
  EXPECT_TRUE(controller->viewModel.isFindingActions.get());
  controller->dismissPanel();
  clock.runPending();
  EXPECT_FALSE(controller->followUpWatchRunning());
  // The completion is still called after the dismissal, as a real extractor would do. The
  // cancelled scan neither counts as finished nor brings up an offer for a panel that is gone.
  extractor.answer({kMail});
  after(9);
  EXPECT_FALSE(controller->scanFinished()); // the cancelled scan's answer is dropped
  EXPECT_TRUE(controller->viewModel.pendingActions.get().empty());
}

TEST_F(FollowUpTest, KeepRawEndsTheFollowUps) {
  // In the pill the rewrite is only previewed, so the raw text is still held while the scan runs.
  said(kSevenWords, true); // the pill previews the draft while the raw text is held
  styled("Email Sam the notes and book Friday.");
  // Refusing the rewrite also ends the watch and the scan at once; the answer that arrives
  // afterwards finds nobody waiting and offers nothing.
  controller->keepRaw();
  EXPECT_FALSE(controller->followUpWatchRunning());
  extractor.answer({kMail});
  after(0.05);
  EXPECT_TRUE(controller->viewModel.pendingActions.get().empty());
  EXPECT_FALSE(controller->scanFinished());
}

} // namespace
} // namespace orv
