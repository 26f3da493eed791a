// A take's recording on disk, through the real recorder and its real files on a manual clock:
// a cancelled take keeps its file for its undo window (the undo transcribes it, a new take in
// the window records beside it), and a quit finishes the take into a note, or keeps its audio
// for the next start when its time runs out.
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/panel/AudioRecorderTakeRecorder.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/notes/recording/UnfinishedRecordingStore.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {
namespace fs = std::filesystem;
using Controller = FloatingPanelController;

// Reads the take's file when asked, as the transcription manager does; a file that is gone
// reads as no speech.
class FileTranscriber final : public Controller::Transcriber {
public:
  void resetLiveFallback() override {}
  void prepareLiveTranscription() override {}
  void startLiveTranscription() override {}
  void stopLiveTranscription() override {}
  void transcribe(const Controller::RecordingResult& result, std::optional<NoteSourceContext>,
                  std::function<void(Outcome)> done) override {
    std::error_code error;
    const auto size = fs::file_size(result.fileURL, error);
    read.push_back(error ? 0 : size);
    if (error || size == 0)
      return done({std::nullopt, Failure::emptyAudio, "no audio"});
    pending = std::move(done);
  }
  void answer(const std::string& text) { std::exchange(pending, nullptr)({text}); }
  // Fails the oldest transcription still waiting.
  void fail(Failure failure) { std::exchange(pending, nullptr)({std::nullopt, failure, "lost"}); }
  std::vector<uintmax_t> read; // the bytes found in the file at each transcription
  std::function<void(Outcome)> pending;
};

class Panel final : public Controller::Panel {
public:
  void show(FloatingPanelViewModel&) override { visible = true; }
  bool isVisible() const override { return visible; }
  bool hasAnchor() const override { return false; }
  void reframeStandard() override {}
  void releaseKeyboard() override {}
  void fadeOut(std::function<void()> closed) override {
    visible = false;
    closed();
  }
  bool visible = false;
};

class Delivery final : public Controller::Delivery {
public:
  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    delivered.push_back(text);
    done(DeliveryOutcome::pasted);
  }
  void copyToPasteboard(const std::string&) override {}
  std::vector<std::string> delivered;
};

class Notes final : public Controller::Notes {
public:
  void save(TakeNote note) override { saved.push_back(std::move(note)); }
  void skipped() override {}
  std::vector<TakeNote> saved;
};

class TakeRecordingKeptTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setSink([this](const std::string& line) { log.push_back(line); });
    orv::testing::useDeskMic(audio);
    settings.set("micPermissionGranted", true);
    settings.set("currentUserId", int64_t(7));
    devices = std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
    service = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "data"});
    recorder = std::make_unique<AudioRecorderTakeRecorder>(*service);
  }
  void TearDown() override { Log::setSink({}); }

  std::shared_ptr<Controller> makeTake() {
    Controller::Environment env{clock,       settings, player,   *recorder,
                                transcriber, panel,    delivery, [] { return std::nullopt; }};
    env.clock = &clock;
    env.notes = &notes;
    env.keepForNextStart = [this](const Controller::RecordingResult& take,
                                  std::optional<int64_t> userId) {
      return UnfinishedRecordingStore::keep(keptRoot(), take.fileURL, take.data, clock.wallNow(),
                                            userId);
    };
    env.releaseKept = [](const fs::path& kept) { UnfinishedRecordingStore::release(kept); };
    return std::make_shared<Controller>(std::move(env));
  }
  // A take shown and recording `seconds` of speech; its file.
  fs::path record(Controller& take, double seconds) {
    take.showPanel(FloatingPanelMode::quick, false);
    clock.advanceSeconds(0); // the start posted by the show
    EXPECT_TRUE(take.isRecordingActive());
    speak(seconds);
    return service->recordingURL().value_or(fs::path());
  }
  // A tone fed 0.1 s at a time while the clock runs.
  void speak(double seconds) {
    for (int step = 0; step < int(std::lround(seconds * 10)); ++step) {
      std::vector<float> tone(2400);
      for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(2 * M_PI * 440 * double(step * 2400 + int(i)) / 24000));
      audio.feed(tone);
      clock.advanceSeconds(0.1);
    }
  }
  void settle() { clock.advanceSeconds(0.05); } // the recorder's stop lets its last buffers in
  fs::path keptRoot() const { return folder.path() / "data" / "Recordings" / "Unfinished"; }
  std::vector<UnfinishedRecordingStore::Kept> kept() const {
    return UnfinishedRecordingStore::list(keptRoot(), 7);
  }
  bool logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), "[FloatingPanel] " + line) != log.end();
  }

  testing::TempFolder folder;
  ManualClock clock;
  ScriptedAudioSystem audio;
  SettingsStore settings{folder.path() / "settings.json"};
  DictationSoundPlayer player;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> service;
  std::unique_ptr<AudioRecorderTakeRecorder> recorder;
  FileTranscriber transcriber;
  Panel panel;
  Delivery delivery;
  Notes notes;
  std::vector<std::string> log;
};

// The undo within the window transcribes the file that was recorded: the sentence comes back
// on the review card, never pasted until it is confirmed.
TEST_F(TakeRecordingKeptTest, AnUndoneCancelIsTranscribedFromItsKeptRecording) {
  auto take = makeTake();
  const fs::path file = record(*take, 1.5);
  take->cancelTake();
  settle();
  EXPECT_EQ(take->state(), FloatingPanelState::cancelled);
  EXPECT_TRUE(fs::exists(file));
  clock.advanceSeconds(1.5);
  take->undoCancel();
  clock.advanceSeconds(0);
  ASSERT_EQ(transcriber.read.size(), 1u);
  EXPECT_GT(transcriber.read[0], 0u);
  transcriber.answer("Please send the report to the whole team.");
  clock.advanceSeconds(0);
  EXPECT_EQ(take->state(), FloatingPanelState::reviewing);
  EXPECT_EQ(take->viewModel.finalTranscript.get(), "Please send the report to the whole team.");
  EXPECT_TRUE(delivery.delivered.empty());
  clock.advanceSeconds(3); // past the window: the review card stays
  EXPECT_EQ(take->state(), FloatingPanelState::reviewing);
  take->confirm();
  EXPECT_EQ(delivery.delivered,
            std::vector<std::string>{"Please send the report to the whole team."});
  EXPECT_FALSE(fs::exists(file)); // the finished take's file goes
  EXPECT_FALSE(logged("On-device transcription found no speech \u2014 dropping"));
}

TEST_F(TakeRecordingKeptTest, ACancelledRecordingGoesWhenItsWindowHasPassed) {
  auto take = makeTake();
  const fs::path file = record(*take, 1);
  take->cancelTake();
  settle();
  clock.advanceSeconds(1.9);
  EXPECT_TRUE(fs::exists(file));
  clock.advanceSeconds(0.2);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(take->hasCancelledAudio());
  take->undoCancel(); // too late: nothing comes back
  clock.advanceSeconds(0);
  EXPECT_TRUE(transcriber.read.empty());
}

// A new take in the window records a file of its own; the cancelled one's stays until its
// window has passed and its going leaves the new take's file alone.
TEST_F(TakeRecordingKeptTest, ANewTakeInTheWindowIsKeptApartFromTheCancelledOne) {
  auto first = makeTake();
  const fs::path cancelled = record(*first, 1);
  first->cancelTake();
  settle();
  clock.advanceSeconds(0.5);
  ASSERT_TRUE(first->canGiveWay());
  first->giveWay(); // as the new press makes way
  auto second = makeTake();
  const fs::path recording = record(*second, 1);
  ASSERT_NE(recording, cancelled);
  EXPECT_TRUE(fs::exists(cancelled));
  first.reset(); // the take that gave way is let go
  clock.advanceSeconds(1);
  EXPECT_FALSE(fs::exists(cancelled));
  EXPECT_TRUE(fs::exists(recording));
  second->stopRecording(true);
  settle();
  ASSERT_EQ(transcriber.read.size(), 1u);
  EXPECT_EQ(transcriber.read[0], fs::file_size(recording));
  transcriber.answer("The second take.");
  clock.advanceSeconds(0);
  EXPECT_EQ(delivery.delivered, std::vector<std::string>{"The second take."});
}

// A quit while the key is held or right after its release: the take is finished into a note,
// not pasted; while its text is being made its audio waits in a kept folder, which goes once
// the note is made.
TEST_F(TakeRecordingKeptTest, AQuitFinishesTheTakeIntoANoteNotAPaste) {
  const struct {
    const char* name;
    bool released; // the key was let go before the quit
  } cases[] = {{"the key held", false}, {"right after the release", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    notes.saved.clear();
    transcriber.read.clear();
    auto take = makeTake();
    const fs::path file = record(*take, 1.5);
    if (c.released) {
      take->stopRecording(true);
      settle();
    }
    EXPECT_TRUE(take->holdsQuit());
    take->finishForQuit();
    // A second quit request waits for the audio of a take still recording.
    EXPECT_EQ(take->awaitsAudio(), !c.released);
    settle();
    EXPECT_FALSE(take->awaitsAudio());
    EXPECT_TRUE(logged("Quit: the take is finished first; its text is kept as a note"));
    EXPECT_TRUE(take->holdsQuit()); // its text is still being made
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_FALSE(kept()[0].tooShort());
    transcriber.answer("Please send the report.");
    clock.advanceSeconds(0);
    EXPECT_FALSE(take->holdsQuit());
    ASSERT_EQ(notes.saved.size(), 1u);
    EXPECT_EQ(notes.saved[0].result.transcript, "Please send the report.");
    EXPECT_EQ(notes.saved[0].userId, 7);
    EXPECT_FALSE(notes.saved[0].delivered);
    EXPECT_FALSE(notes.saved[0].audio.empty());
    EXPECT_TRUE(delivery.delivered.empty());
    EXPECT_TRUE(logged("Quit: the take's text is kept as a note, not pasted"));
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(fs::exists(file));
  }
}

// The quit's time runs out while the take is transcribed, or its transcription fails: the
// audio stays, marked for the next start, and the log says so.
TEST_F(TakeRecordingKeptTest, ATakeNotTranscribedByTheQuitKeepsItsAudioForTheNextStart) {
  auto take = makeTake();
  record(*take, 2);
  take->finishForQuit();
  settle();
  take->quitTimeRanOut();
  EXPECT_TRUE(logged(
      "Quit: the take was not transcribed in time: its audio is kept and offered at the next "
      "start"));
  take.reset(); // the process ends with it
  auto found = kept();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].readable);
  EXPECT_NEAR(found[0].seconds, 2, 0.3);
  EXPECT_TRUE(notes.saved.empty());
  UnfinishedRecordingStore::release(found[0].folder);

  auto failing = makeTake();
  record(*failing, 1.5);
  failing->stopRecording(true);
  settle();
  failing->finishForQuit();
  std::exchange(transcriber.pending, nullptr)(
      {std::nullopt, Controller::Transcriber::Failure::other, "the model is gone"});
  EXPECT_FALSE(failing->holdsQuit());
  EXPECT_TRUE(logged(
      "Quit: the take could not be transcribed (the model is gone): its audio is kept for the "
      "next start"));
  EXPECT_EQ(kept().size(), 1u);
  UnfinishedRecordingStore::release(kept()[0].folder);

  // A take with sound that comes back empty while the quit waits keeps its audio too.
  auto empty = makeTake();
  record(*empty, 1.5);
  empty->finishForQuit();
  settle();
  transcriber.answer(" ");
  clock.advanceSeconds(0);
  EXPECT_FALSE(empty->holdsQuit());
  EXPECT_TRUE(logged(
      "Quit: the take came back empty though it had sound: its audio is kept for the next start"));
  ASSERT_EQ(kept().size(), 1u);
  EXPECT_TRUE(kept()[0].readable);
}

// A take with sound that gives no text keeps its recording: behind a newer take (no card is
// left) its audio is kept for the next start at once; on its own card until the user discards
// it, or a new take ends the card.
TEST_F(TakeRecordingKeptTest, ATakeWithSoundThatGivesNoTextKeepsItsRecording) {
  using Failure = Controller::Transcriber::Failure;
  for (const Failure failure : {Failure::other, Failure::emptyAudio}) {
    SCOPED_TRACE(failure == Failure::other ? "failed behind" : "empty behind");
    auto first = makeTake();
    const fs::path firstFile = record(*first, 1.5);
    first->stopRecording(true);
    settle();
    ASSERT_TRUE(first->canGiveWay());
    first->giveWay();
    auto second = makeTake();
    const fs::path secondFile = record(*second, 1);
    transcriber.fail(failure); // the first take's
    clock.advanceSeconds(0);
    EXPECT_FALSE(fs::exists(firstFile));
    EXPECT_TRUE(fs::exists(secondFile));
    auto found = kept();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].readable);
    EXPECT_NEAR(found[0].seconds, 1.5, 0.3);
    UnfinishedRecordingStore::release(found[0].folder);
    second->cancelTake();
    settle();
  }
  auto alone = makeTake();
  const fs::path file = record(*alone, 1.5);
  alone->stopRecording(true);
  settle();
  transcriber.answer("");
  clock.advanceSeconds(120);
  EXPECT_EQ(alone->state(), FloatingPanelState::error);
  EXPECT_TRUE(fs::exists(file));
  alone->giveWay(); // a new take's press
  clock.advanceSeconds(0);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(kept().size(), 1u);
  EXPECT_NEAR(kept()[0].seconds, 1.5, 0.3);
}

// A quit before capture has begun, or after a take was cancelled, has nothing to wait for.
TEST_F(TakeRecordingKeptTest, AQuitWaitsForNothingThatWasNotSaid) {
  auto starting = makeTake();
  starting->showPanel(FloatingPanelMode::quick, false);
  EXPECT_FALSE(starting->holdsQuit());
  starting->finishForQuit();
  clock.advanceSeconds(0);
  EXPECT_FALSE(starting->holdsQuit());
  EXPECT_TRUE(starting->isDismissed());

  auto cancelled = makeTake();
  record(*cancelled, 1);
  cancelled->cancelTake();
  settle();
  EXPECT_FALSE(cancelled->holdsQuit());
  cancelled->finishForQuit();
  EXPECT_TRUE(kept().empty());
  EXPECT_TRUE(notes.saved.empty());
}

} // namespace
} // namespace orv
