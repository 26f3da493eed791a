#include "app/dictation/panel/FloatingPanelController.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using Trace = std::vector<std::string>;
using Controller = FloatingPanelController;

class Cues final : public CueOutput {
public:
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

class ScriptedRecorder final : public Controller::Recorder {
public:
  explicit ScriptedRecorder(Trace& t) : trace(t) {}
  void startRecording(std::function<void(Controller::StartOutcome)> done) override {
    trace.push_back("rec.start");
    starting = std::move(done);
  }
  void stopRecording(std::function<void(std::optional<Controller::RecordingResult>)> d) override {
    trace.push_back("rec.stop");
    recording = false;
    stopping = std::move(d);
  }
  void cancelRecording() override {
    trace.push_back("rec.cancel");
    recording = false;
  }
  void deleteRecordingFile() override { trace.push_back("rec.delete"); }
  bool isRecording() const override { return recording; }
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
  std::function<void()> maxDuration;
  std::function<void(double)> time;
};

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
    pending = std::move(done);
  }
  Trace& trace;
  std::function<void(Outcome)> pending;
};

class PanelDouble final : public Controller::Panel {
public:
  explicit PanelDouble(Trace& t) : trace(t) {}
  void show(FloatingPanelViewModel&) override { visible = true; }
  bool isVisible() const override { return visible; }
  bool hasAnchor() const override { return anchored; }
  void reframeStandard() override { trace.push_back("panel.reframe"); }
  void releaseKeyboard() override {}
  void fadeOut(std::function<void()> closed) override {
    visible = false;
    closed();
  }
  Trace& trace;
  bool visible = false;
  bool anchored = true;
};

class DeliveryDouble final : public Controller::Delivery {
public:
  explicit DeliveryDouble(Trace& t) : trace(t) {}
  void deliver(const std::string& text) override { trace.push_back("deliver:" + text); }
  void copyToPasteboard(const std::string& text) override { trace.push_back("copy:" + text); }
  Trace& trace;
};

class FloatingPanelControllerTest : public ::testing::Test {
public: // the rows of the timeline table drive the fixture
  FloatingPanelControllerTest() {
    Log::setSink([this](const std::string& l) { trace.push_back(l); });
    player = std::make_unique<DictationSoundPlayer>(DictationSoundPlayer::Environment{
        clock, clock, [] { return true; }, std::make_unique<Cues>(trace, playerPtr)});
    playerPtr = player.get();
    controller = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Notes", std::nullopt, std::nullopt});
        }});
    controller->onRecordingStarted = [this] { trace.push_back("started"); };
    controller->onRecordingStopped = [this] { trace.push_back("stopped"); };
    controller->onDismiss = [this] { trace.push_back("dismissed"); };
  }
  ~FloatingPanelControllerTest() override { Log::setSink({}); }

  void show(FloatingPanelMode mode = FloatingPanelMode::quick) {
    controller->showPanel(mode, false);
    clock.runPending();
  }
  void began() {
    recorder.recording = true;
    std::exchange(recorder.starting, nullptr)(Controller::StartOutcome{});
    clock.runPending();
  }
  void captured(float peak) {
    std::exchange(recorder.stopping, nullptr)(
        Controller::RecordingResult{std::vector<uint8_t>(320), "/tmp/take.m4a", peak});
    clock.runPending();
  }
  void text(std::string t) {
    std::exchange(transcriber.pending, nullptr)({std::move(t)});
    clock.runPending();
  }
  void fails(Controller::Transcriber::Failure f = Controller::Transcriber::Failure::other) {
    std::exchange(transcriber.pending, nullptr)({std::nullopt, f, "server said no"});
    clock.runPending();
  }
  void after(double s) { clock.advanceSeconds(s); }
  // A take recorded for a moment and stopped, its audio handed back with `peak`.
  void recordedTake(bool paste, float peak = -20,
                    FloatingPanelMode mode = FloatingPanelMode::quick) {
    show(mode);
    began();
    recordFor();
    controller->stopRecording(paste);
    captured(peak);
  }
  // Skips the start cue's own 110 ms and the 65 ms cue spacing.
  void recordFor() { after(0.2); }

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

struct Row {
  const char* name;
  std::function<void(FloatingPanelControllerTest&)> script;
  FloatingPanelState state;
  Trace trace;
};

const char* kCaptured = "[FloatingPanel] Audio captured: 320 bytes, peak -20.0 dBFS";

TEST_F(FloatingPanelControllerTest, ATakeFromKeyToFinish) {
  using S = FloatingPanelState;
  using F = FloatingPanelControllerTest;
  const Row rows[] = {
      {"key up while starting: dismissed, a late capture is cancelled",
       [](F& f) {
         f.show();
         f.controller->stopRecording(true);
         f.began();
       },
       S::recording,
       {"cue:start", "rec.start", "rec.cancel", "dismissed"}},
      {"a spoken take is pasted; a second key-up does nothing",
       [](F& f) {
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
        "transcribe", "deliver:hello there", "rec.delete"}},
      {"peak -45.0 is dropped",
       [](F& f) {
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
         f.show();
         std::exchange(f.recorder.starting,
                       nullptr)(Controller::StartOutcome{RecordingError::startFailed});
         f.clock.runPending();
       },
       S::recording,
       {"cue:start", "rec.start",
        "[FloatingPanel] Failed to start recording: " + description(RecordingError::startFailed),
        "dismissed"}},
      {"emptyAudio and an empty transcript drop the take",
       [](F& f) {
         f.recordedTake(true);
         f.fails(Controller::Transcriber::Failure::emptyAudio);
       },
       S::noSpeech,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "[FloatingPanel] On-device transcription found no speech \u2014 dropping",
        "rec.delete", "rec.delete"}},
      {"failure, retry (pasting as the stop said), then the text",
       [](F& f) {
         f.recordedTake(true);
         f.after(0.1);
         f.fails();
         EXPECT_EQ(f.controller->state(), S::error);
         EXPECT_TRUE(f.controller->viewModel.isExpanded);
         f.controller->retryFailed();
         f.text("second time lucky");
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "[FloatingPanel] Transcription failed: server said no", "cue:error",
        "transcribe", "deliver:second time lucky", "rec.delete"}},
      {"failure, discard",
       [](F& f) {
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
         f.show();
         f.began();
         f.recordFor();
         f.controller->cancelTake();
         f.captured(-20);
         f.after(1.5);
         f.controller->undoCancel();
         f.clock.runPending();
         f.text("keep this");
         f.after(3);
       },
       S::reviewing,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:cancel", "rec.delete",
        "transcribe", "copy:keep this", "rec.delete"}},
      {"cancel while recording, after 2 s: closed, audio gone",
       [](F& f) {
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
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:cancel", "rec.delete",
        "dismissed"}},
      {"cancel of pending text in review copies it; undo brings it back",
       [](F& f) {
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
        "transcribe", "copy:for review", "rec.delete", "cue:cancel", "copy:for review",
        "copy:for review"}},
      {"review then confirm delivers the pending text",
       [](F& f) {
         f.recordedTake(false, -20, FloatingPanelMode::standard);
         f.text("confirmed");
         f.controller->confirm();
       },
       S::done,
       {"cue:start", "rec.start", "started", "stopped", "rec.stop", "cue:stop", kCaptured,
        "transcribe", "copy:confirmed", "rec.delete", "deliver:confirmed"}},
      {"the latch only in quick recording",
       [](F& f) {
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
    trace.clear();
    controller = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, [] {
          return std::optional(NoteSourceContext{"Notes", std::nullopt, std::nullopt});
        }});
    controller->onRecordingStarted = [f] { f->trace.push_back("started"); };
    controller->onRecordingStopped = [f] { f->trace.push_back("stopped"); };
    controller->onDismiss = [f] { f->trace.push_back("dismissed"); };
    clock.advanceSeconds(1);
    row.script(*this);
    clock.runPending();
    EXPECT_EQ(controller->state(), row.state);
    EXPECT_EQ(trace, row.trace);
  }
}

TEST_F(FloatingPanelControllerTest, OnlyTheHighestMilestoneIsDeferred) {
  show();
  began();
  for (double s : {30.0, 61.0, 181.0, 301.0, 302.0})
    recorder.time(s);
  EXPECT_EQ(controller->deferredMilestone(), Controller::RecordingMilestone::five);

  controller->dismissPanel();
  EXPECT_EQ(controller->deferredMilestone(), std::nullopt);
  panel.anchored = false; // a take without a placed panel records none
  show();
  began();
  recorder.time(400);
  EXPECT_EQ(controller->deferredMilestone(), std::nullopt);
}

TEST_F(FloatingPanelControllerTest, AutoCopyOffKeepsCancelledTextOffThePasteboard) {
  settings.set("autoCopyEnabled", false);
  recordedTake(false, -20, FloatingPanelMode::standard);
  text("private words");
  controller->cancelTake();
  EXPECT_EQ(controller->cancelledTranscript(), "private words");
  for (const auto& line : trace)
    EXPECT_NE(line.rfind("copy:", 0), 0u) << line;
}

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
  TraceLog log{[this] { return std::optional(folder.path() / "cmdfn-trace.log"); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  std::vector<std::shared_ptr<DictationTimeline>> made;
  auto makeController = [&] {
    auto c = std::make_shared<Controller>(Controller::Environment{
        clock, settings, *player, recorder, transcriber, panel, delivery, {}, [&] {
          made.push_back(DictationTimeline::create({clock, clock, log}));
          return made.back();
        }});
    c->showPanel(FloatingPanelMode::quick, false);
    return c;
  };
  auto first = makeController();
  EXPECT_EQ(DictationTimeline::current(), made.at(0));
  first->dismissPanel();
  auto second = makeController();
  EXPECT_EQ(DictationTimeline::current(), made.at(1)); // the earlier take's stamps stay its own
  DictationTimeline::setCurrent(nullptr);
}

} // namespace
} // namespace orv
