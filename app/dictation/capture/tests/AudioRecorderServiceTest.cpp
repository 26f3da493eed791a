/*
 * Drives whole takes through the recorder: permission, start, fed samples, segment rotation, then
 * stop or cancel, with the files on disk, the meters and the log checked after each. Time moves
 * when a test advances the manual clock, and samples arrive when it feeds them, so the two can be
 * made to disagree on purpose. The fixture's start(), run() and stop() wrap the asynchronous calls
 * and advance the clock far enough for their answers. Files go to a temporary folder, where a
 * leftover file counts as a failure.
 */
#include "app/dictation/capture/AudioRecorderService.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sys/stat.h>

namespace orv {
namespace {
namespace fs = std::filesystem;

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  // The result starts zeroed, so a path that cannot be read gives mode 0, which matches none of
  // the expected modes.
  stat(p.c_str(), &st);
  // Keeps the permission bits and drops the file type, which st_mode also carries.
  return st.st_mode & 0777;
}

using orv::testing::filesIn;

// A recorder on the manual clock over a scripted microphone of 24 kHz mono, so durations are
// exact frame counts.
class RecorderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setSink([this](const std::string& l) { logLines.push_back(l); });
    orv::testing::useDeskMic(audio, 3);
    // Spares each start the one-time wait of 0.1 s that a missing flag brings.
    settings.set("micPermissionGranted", true);
    devices = std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
    // The one manual clock fills both clock places, so posted work and timers run when a test
    // advances it and at no other moment.
    recorder = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "Orvindle"});
    recorder->onSegmentReady = [this](const AudioRecorderService::Segment& s) {
      segments.push_back(s);
    };
  }
  // The sink captures the fixture, so it has to go before the fixture does.
  void TearDown() override { Log::setSink({}); }

  AudioRecorderService::StartOutcome start(Cancellable cancel = {}) {
    std::optional<AudioRecorderService::StartOutcome> outcome;
    recorder->startRecording([&](auto o) { outcome = o; }, cancel);
    clock.advanceSeconds(0); // runs what the start posted
    EXPECT_TRUE(outcome);
    // Without an answer the expectation above has already failed; a failed start is returned so
    // that callers need not handle an empty optional.
    return outcome.value_or(AudioRecorderService::StartOutcome{RecordingError::startFailed});
  }

  // Advances the clock in 0.1 s steps, feeding a 0.1 s tone of `amplitude` before each step
  // while `feeding`.
  void run(double seconds, bool feeding = true, float amplitude = 0.3f) {
    // Rounded rather than cut, since a product just below a whole number would lose a step.
    int steps = int(std::lround(seconds * 10));
    for (int i = 0; i < steps; ++i) {
      if (feeding) {
        // 2400 frames are 0.1 s at 24 kHz and hold 44 whole cycles of 440 Hz, so one tone follows
        // the last without a jump.
        std::vector<float> tone(2400);
        for (size_t f = 0; f < tone.size(); ++f)
          tone[f] = amplitude * float(std::sin(2 * M_PI * 440 * double(f) / 24000));
        audio.feed(tone);
      }
      clock.advanceSeconds(0.1);
    }
  }

  // For a running take the answer comes a moment after the call, and the 0.04 s below covers that
  // delay. The outer flag tells an answer without a result from no answer at all.
  std::optional<AudioRecorderService::RecordingResult> stop() {
    std::optional<AudioRecorderService::RecordingResult> result;
    bool done = false;
    recorder->stopRecording([&](auto r) {
      result = std::move(r);
      done = true;
    });
    clock.advanceSeconds(0.04);
    EXPECT_TRUE(done);
    return result;
  }

  fs::path recordings() const { return folder.path() / "Orvindle" / "Recordings"; }
  fs::path segmentFolder() const { return recordings() / "Segments"; }
  // Matches a complete line, so a changed word in a log message fails the test that looks for it.
  bool logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
  }

  testing::TempFolder folder;
  ManualClock clock;
  ScriptedAudioSystem audio;
  SettingsStore settings{folder.path() / "settings.json"};
  // Has no voice, so no cue sounds; the tests read its flags and its count of stops.
  DictationSoundPlayer player;
  // Declared before the recorder, which uses it and must therefore be destroyed first.
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> recorder;
  std::vector<AudioRecorderService::Segment> segments;
  std::vector<std::string> logLines;
};

// Each case is a full take on the same recorder. It checks what was reported, that no other
// segment file is left, and that the take file holds all the samples fed, whatever became of the
// segments.
TEST_F(RecorderTest, SegmentsRotateEveryThirteenSecondsAndTheFinalSegmentRuleHolds) {
  struct Reported {
    int index;
    double durationSec;
    bool isFinal;
  };
  struct Case {
    const char* name;
    double stopAt;
    double feedUntil;
    std::vector<Reported> reported;
  };
  // Segment n opens at 13n seconds and closes at 13n + 15, so neighbours share 2 s. Stopping at 27
  // finds segment 1 (open since 13, 14 s long) and segment 2 (since 26): the older becomes final
  // and the younger is deleted. In the last case feeding ends at 25, so segment 1 closes at 28
  // with 12 s of sound and segment 2 holds none at the stop.
  const Case cases[] = {
      {"short take: nothing, the take file serves", 10, 10, {}},
      {"stop in the first overlap: nothing, both deleted", 14, 14, {}},
      {"after the first rotation: the open one is final", 16, 16, {{0, 15, false}, {1, 3, true}}},
      {"in a later overlap: the older is final, the younger deleted",
       27,
       27,
       {{0, 15, false}, {1, 14, true}}},
      {"after the second rotation", 29, 29, {{0, 15, false}, {1, 15, false}, {2, 3, true}}},
      {"oldest open holds under 2 s: nothing final, all deleted",
       29,
       25,
       {{0, 15, false}, {1, 12, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    segments.clear();
    clock.advanceSeconds(1); // a new take file name
    ASSERT_TRUE(start().started());
    run(c.feedUntil);
    // The clock goes on without samples, so rotation still happens while the segments gain no
    // length: durations count frames, not elapsed time.
    run(c.stopAt - c.feedUntil, false);
    auto result = stop();
    ASSERT_TRUE(result);
    ASSERT_EQ(segments.size(), c.reported.size());
    std::set<std::string> kept;
    for (size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].index, c.reported[i].index);
      EXPECT_NEAR(segments[i].durationSec, c.reported[i].durationSec, 1e-9);
      EXPECT_EQ(segments[i].isFinal, c.reported[i].isFinal);
      EXPECT_EQ(segments[i].url.parent_path(), segmentFolder());
      kept.insert(segments[i].url.filename().string());
    }
    // Reported files belong to the receiver; every other segment file is gone.
    EXPECT_EQ(filesIn(segmentFolder()), kept);
    auto decoded = testing::decodeAudio(result->fileURL);
    // The file must hold every frame fed; less than one block of 1024 frames may be added as
    // padding.
    EXPECT_GE(decoded.size(), size_t(c.feedUntil * 24000));
    EXPECT_LT(decoded.size(), size_t(c.feedUntil * 24000) + 1024);
    for (auto& s : segments)
      fs::remove(s.url);
    // Together with the removal of the segments above, this empties the folders, so the next
    // case's listing shows its own files alone.
    recorder->deleteRecordingFile();
  }
}

TEST_F(RecorderTest, TakeFilesAreNamedByTimeAndKeptOwnerOnly) {
  ASSERT_TRUE(start().started());
  EXPECT_TRUE(recorder->isRecording());
  EXPECT_TRUE(player.captureActive);
  EXPECT_EQ(player.playerNode.stopCount(), 1); // no start cue ringing: silenced
  ASSERT_TRUE(recorder->recordingURL());
  // The take is named by the wall clock in seconds with a fraction, its segments by the same
  // moment in milliseconds: 1767225600.0 and 1767225600000.
  EXPECT_EQ(recorder->recordingURL()->filename(), "recording_1767225600.0.m4a");
  EXPECT_EQ(filesIn(segmentFolder()), (std::set<std::string>{"segment_0_1767225600000.m4a"}));
  EXPECT_EQ(modeOf(recordings()), 0700u);
  EXPECT_EQ(modeOf(segmentFolder()), 0700u);
  EXPECT_EQ(modeOf(*recorder->recordingURL()), 0600u);
  EXPECT_EQ(modeOf(segmentFolder() / "segment_0_1767225600000.m4a"), 0600u);

  run(3, true, 0.5f);
  auto result = stop();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->fileURL, *recorder->recordingURL());
  EXPECT_EQ(result->data.size(), fs::file_size(result->fileURL));
  // The peak is the loudest buffer's RMS and not the highest sample: a sine of amplitude 0.5 has
  // an RMS of 0.354, or -9.03 dB, where its crest would give -6.02.
  EXPECT_NEAR(result->peakPower, -9.03f, 0.1f);
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_FALSE(player.captureActive);
  // The elapsed time outlives the stop, while the level falls to zero at once.
  EXPECT_EQ(recorder->recordingTime(), 3);
  EXPECT_EQ(recorder->audioLevel(), 0);
  EXPECT_EQ(audio.runningCaptures(), 0);
  EXPECT_FALSE(logged("[AudioRecorder] WARNING: not one non-zero sample reached the file. Check "
                      "the microphone selected in Settings."));
  recorder->deleteRecordingFile();
  EXPECT_FALSE(fs::exists(result->fileURL));
  EXPECT_FALSE(recorder->recordingURL());

  // Idle: a stop answers nothing at once and touches nothing.
  bool answered = false;
  recorder->stopRecording([&](auto r) {
    answered = true;
    EXPECT_FALSE(r);
  });
  // True without the clock having moved, so the answer came inside the call itself.
  EXPECT_TRUE(answered);
}

// A take recorded into a file of the caller's choice (a full-screen recording's kept folder),
// once; a removed folder is said once, as a write failure.
TEST_F(RecorderTest, ATakeGoesWhereItIsToldAndAVanishedFolderIsSaidOnce) {
  // Nothing has made this folder yet; once the take has started it exists and is owner-only.
  const fs::path kept = folder.path() / "Unfinished" / "2026-12-19_08-00-00" / "recording.m4a";
  recorder->recordNextTakeInto(kept);
  std::vector<std::string> failures;
  recorder->onWriteFailed = [&](const std::string& error) { failures.push_back(error); };
  ASSERT_TRUE(start().started());
  EXPECT_EQ(recorder->recordingURL(), kept);
  EXPECT_EQ(modeOf(kept.parent_path()), 0700u);
  run(2);
  EXPECT_TRUE(failures.empty());
  fs::remove_all(kept.parent_path());
  // 30 more buffers are fed after the folder is gone, yet one failure is expected: the notice
  // belongs to the take, not to each buffer.
  run(3);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("is gone"), std::string::npos) << failures[0];
  stop();
  ASSERT_TRUE(start().started()); // the next take is a take of its own again
  EXPECT_EQ(recorder->recordingURL()->parent_path(), recordings());
  stop();
}

// Buffers do arrive here, but each sample is zero. The warning therefore depends on the content
// and not on a lack of buffers, and the peak stays at the -160 floor.
TEST_F(RecorderTest, ASilentTakeWarnsAndReportsNoPeak) {
  ASSERT_TRUE(start().started());
  run(1, true, 0.0f);
  auto result = stop();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->peakPower, -160.0f);
  EXPECT_TRUE(logged("[AudioRecorder] WARNING: not one non-zero sample reached the file. Check "
                     "the microphone selected in Settings."));
}

TEST_F(RecorderTest, ASecondStartWhileRecordingIsRefusedAndLeaksNothing) {
  ASSERT_TRUE(start().started());
  auto url = *recorder->recordingURL();
  // Moves the wall clock on, so a second take would get a file name of its own and show up in the
  // listing below instead of hiding behind the first.
  clock.advanceSeconds(0.5);
  auto second = start();
  EXPECT_EQ(second.error, RecordingError::startFailed);
  EXPECT_TRUE(logged("[AudioRecorder] start refused: a take is already recording"));
  EXPECT_EQ(audio.capturesStarted(), 1);
  // The refusal must leave the first capture running and open no other, and the take must still
  // yield its samples at the end.
  EXPECT_EQ(audio.runningCaptures(), 1);
  EXPECT_EQ(*recorder->recordingURL(), url);
  EXPECT_EQ(filesIn(recordings()), (std::set<std::string>{url.filename().string(), "Segments"}));
  EXPECT_EQ(filesIn(segmentFolder()).size(), 1u);
  run(1);
  auto result = stop();
  ASSERT_TRUE(result);
  EXPECT_GE(testing::decodeAudio(url).size(), 24000u);
}

// Cancelling deletes the take file and the segment still open, but not a segment already reported,
// which belongs to its receiver.
TEST_F(RecorderTest, CancelRemovesTheTakeAndOpenSegmentsAndResetsTheMeters) {
  int cancelled = 0;
  recorder->onCaptureCancelled = [&] { ++cancelled; };
  ASSERT_TRUE(start().started());
  // Segment 0 closes at 15 s and segment 1 has been open since 13 s.
  run(16); // segment 0 reported (the receiver's), segment 1 open
  ASSERT_EQ(segments.size(), 1u);
  ASSERT_GT(recorder->audioLevel(), 0.0f);
  auto url = *recorder->recordingURL();
  recorder->cancelRecording();
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(fs::exists(url));
  EXPECT_EQ(filesIn(segmentFolder()), (std::set<std::string>{segments[0].url.filename().string()}));
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_EQ(recorder->recordingTime(), 0);
  EXPECT_EQ(recorder->audioLevel(), 0);
  EXPECT_FALSE(player.captureActive);
  EXPECT_EQ(audio.runningCaptures(), 0);
  // Long enough to pass the next rotation at 26 s and the close of segment 1 at 28 s, had their
  // timers survived.
  run(30, false); // no timer of the cancelled take fires
  EXPECT_EQ(segments.size(), 1u);
  EXPECT_EQ(recorder->recordingTime(), 0);
  // A stop that was waiting when the take was cancelled answers nothing.
  ASSERT_TRUE(start().started());
  // The outer optional says whether the callback ran, the inner one whether it brought a result.
  // The callback must still run after a cancel, or whoever is waiting for the stop would wait for
  // good.
  std::optional<std::optional<AudioRecorderService::RecordingResult>> answer;
  recorder->stopRecording([&](auto r) { answer = std::move(r); });
  recorder->cancelRecording();
  clock.advanceSeconds(0.04);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
}

// Three failures, each at a different point: opening the capture, finding a device, and access.
// After each the recorder is idle, and in the end no capture has been counted as started.
TEST_F(RecorderTest, FailedStartsTearDownAndLeaveNoFile) {
  audio.setStartFailure(AudioSystemFailure{AudioSystemError::failed, "device busy"});
  EXPECT_EQ(start().error, RecordingError::startFailed);
  EXPECT_TRUE(logged("[AudioRecorder] start failed: device busy"));
  EXPECT_FALSE(player.captureActive);
  EXPECT_FALSE(recorder->isRecording());
  // The listing includes folders, so an empty result means that not even the Segments folder is
  // there.
  EXPECT_TRUE(filesIn(recordings()).empty());

  audio.setStartFailure(std::nullopt);
  // With no stored choice and no default there is nothing to record from, which is reported as a
  // failed start and told apart by its log line.
  audio.setDefaultSourceName(std::nullopt);
  EXPECT_EQ(start().error, RecordingError::startFailed);
  EXPECT_TRUE(logged("[AudioRecorder] start failed: no input device"));

  // Gives the device back first, so that the refused access is the one thing left to fail.
  audio.setDefaultSourceName("mic");
  audio.setAccessGranted(false);
  EXPECT_EQ(start().error, RecordingError::permissionDenied);
  EXPECT_EQ(description(RecordingError::permissionDenied),
            "Microphone access is required to record audio. Please enable it in Settings > "
            "Privacy > Microphone.");
  EXPECT_EQ(audio.capturesStarted(), 0);
  EXPECT_TRUE(filesIn(recordings()).empty());
}

// Without the stored flag a start waits 0.1 s before it captures. Its second half cancels during
// that wait, when there is a start to abandon but no capture yet.
TEST_F(RecorderTest, TheFirstStartWaitsOnceAndHonoursCancellation) {
  settings.remove("micPermissionGranted");
  std::optional<AudioRecorderService::StartOutcome> outcome;
  recorder->startRecording([&](auto o) { outcome = o; });
  clock.advanceSeconds(0.09);
  EXPECT_FALSE(outcome);
  // Stored before the wait is over, so later starts find the flag and answer without it.
  EXPECT_TRUE(settings.boolValue("micPermissionGranted"));
  clock.advanceSeconds(0.01);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->started());
  recorder->cancelRecording();

  // The start above stored the flag again; left in place, it would take away the wait in which the
  // cancel has to arrive.
  settings.remove("micPermissionGranted");
  Cancellable cancel;
  outcome.reset();
  recorder->startRecording([&](auto o) { outcome = o; }, cancel);
  cancel.cancel();
  clock.advanceSeconds(0.1);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->cancelled);
  // The one capture is the first half's: the cancelled start opened none.
  EXPECT_EQ(audio.capturesStarted(), 1);
  EXPECT_FALSE(recorder->isRecording());
}

TEST_F(RecorderTest, TheTickStopsAtThirtyMinutesWhileRecordingGoesOn) {
  int fired = 0;
  recorder->subscribeMaxDurationReached([&] { ++fired; });
  ASSERT_TRUE(start().started());
  clock.advanceSeconds(1799);
  EXPECT_EQ(recorder->recordingTime(), 1799);
  EXPECT_EQ(fired, 0);
  // Completes 1800 s. The notice comes once, and from here the shown time stands still although
  // the take does not end.
  clock.advanceSeconds(1);
  EXPECT_EQ(fired, 1);
  clock.advanceSeconds(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(recorder->recordingTime(), 1800);
  EXPECT_TRUE(recorder->isRecording());
  EXPECT_EQ(audio.feed(std::vector<float>(2400, 0.1f)), 1); // capture goes on
  ASSERT_TRUE(stop());
}

TEST_F(RecorderTest, TheLevelIsSmoothedTowardsTheLatestBuffer) {
  ASSERT_TRUE(start().started());
  // A sine of amplitude 0.0795 has an RMS level of -25 dBFS: half scale on the meter.
  const float amplitude = float(std::pow(10.0, -25.0 / 20.0) * std::sqrt(2.0));
  std::vector<float> tone(2400);
  for (size_t f = 0; f < tone.size(); ++f)
    tone[f] = amplitude * float(std::sin(2 * M_PI * 400 * double(f) / 24000));
  audio.feed(tone);
  // One step for each frame at 60 per second, each covering 15 % of the distance left. After 19
  // steps 0.85^19 = 0.046 of it remains, so the level is about 0.477.
  for (int i = 0; i < 19; ++i)
    clock.advance(seconds(1.0 / 60.0));
  EXPECT_NEAR(recorder->audioLevel(), 0.5f * (1 - std::pow(0.85f, 19)), 0.01f); // ~95 %
  clock.advanceSeconds(1);
  EXPECT_NEAR(recorder->audioLevel(), 0.5f, 0.005f);
  audio.feed(std::vector<float>(2400, 0.0f)); // -160 dBFS
  // 60 further steps shrink 0.5 to about 0.00003, well under the limit below.
  clock.advanceSeconds(1);
  EXPECT_LT(recorder->audioLevel(), 0.001f);
}

// Two paths leave the capture: PCM bytes go out during the feed itself whatever the gate says,
// while live buffers need an open gate and then a turn of the main thread.
TEST_F(RecorderTest, LiveBuffersHopToTheMainThreadOnlyWhileTheGateIsOpen) {
  std::vector<size_t> live;
  std::vector<size_t> pcm;
  recorder->onMicrophoneBuffer = [&](const PcmBuffer& b) {
    EXPECT_EQ(b.format, (AudioFormat{24000, 1}));
    live.push_back(b.frameLength);
  };
  recorder->onPCM = [&](const std::vector<uint8_t>& d) { pcm.push_back(d.size()); };
  ASSERT_TRUE(start().started());
  audio.feed(std::vector<float>(2400, 0.1f));
  clock.runPending();
  EXPECT_TRUE(live.empty());
  recorder->microphoneBufferGate->setOpen(true);
  audio.feed(std::vector<float>(1200, 0.1f));
  EXPECT_TRUE(live.empty()); // not before the main thread runs
  clock.runPending();
  EXPECT_EQ(live, (std::vector<size_t>{1200}));
  // Two bytes a sample: 2400 frames give 4800 and 1200 give 2400. The first entry was sent while
  // the gate was closed.
  EXPECT_EQ(pcm, (std::vector<size_t>{4800, 2400}));
  recorder->onPCM = nullptr; // reaches the next take, not this one
  audio.feed(std::vector<float>(600, 0.1f));
  // The third buffer still arrived, because the writer took its own copy of the callback at the
  // start; clearing the recorder's member does not reach it.
  EXPECT_EQ(pcm.size(), 3u);
  recorder->writer()->setOnPCM(nullptr); // the running writer's own copy
  audio.feed(std::vector<float>(600, 0.1f));
  EXPECT_EQ(pcm.size(), 3u);
  ASSERT_TRUE(stop());
}

TEST_F(RecorderTest, OldSegmentFilesArePurgedAtStart) {
  fs::create_directories(segmentFolder());
  const WallTime now = clock.wallNow();
  auto make = [&](const char* name, double ageSeconds) {
    // The stream is a temporary that closes at the end of this statement, so writing cannot touch
    // the file's time after it is set below.
    std::ofstream(segmentFolder() / name) << "x";
    // The ages count back from the manual clock, the recorder's own idea of now, and are converted
    // because file times use a clock of their own.
    auto when = std::chrono::file_clock::from_sys(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(now -
                                                                          seconds(ageSeconds)));
    fs::last_write_time(segmentFolder() / name, when);
  };
  // One second either side of the limit of 600 s.
  make("segment_7_old.m4a", 601);
  make("segment_8_young.m4a", 599);
  ASSERT_TRUE(start().started());
  auto names = filesIn(segmentFolder());
  EXPECT_FALSE(names.count("segment_7_old.m4a"));
  EXPECT_TRUE(names.count("segment_8_young.m4a"));
  EXPECT_EQ(modeOf(segmentFolder()), 0700u); // made owner-only even when it was there
}

// A take the application ended during leaves its take file and its open segment; the next
// launch removes them, young as they are, and keeps what is not a take's.
TEST_F(RecorderTest, FilesOfATakeInterruptedInAnEarlierRunAreRemovedAtLaunch) {
  // What a take leaves when the application ends during it, written a moment ago.
  fs::create_directories(segmentFolder());
  std::ofstream(recordings() / "recording_1765000000.25.m4a") << "take";
  std::ofstream(segmentFolder() / "segment_0_1765000000250.m4a") << "segment";
  std::ofstream(recordings() / "notes.txt") << "not a take's";

  // Counts the take file and its segment; the text file beside them matches neither naming pattern
  // and stays.
  EXPECT_EQ(recorder->removeInterruptedTakeFiles(), 2);
  EXPECT_TRUE(filesIn(segmentFolder()).empty());
  EXPECT_EQ(filesIn(recordings()), (std::set<std::string>{"Segments", "notes.txt"}));
  EXPECT_TRUE(logged("[AudioRecorder] Removed 2 file(s) of takes interrupted in an earlier run"));

  // A take of this run is never touched.
  ASSERT_TRUE(start().started());
  run(1);
  // Both files of the running take match the patterns, yet they are left alone, so the call does
  // no harm after a start.
  EXPECT_EQ(recorder->removeInterruptedTakeFiles(), 0);
  EXPECT_EQ(filesIn(segmentFolder()).size(), 1u);
  EXPECT_TRUE(stop());
}

// Making a recorder reaches no device manager, so no audio server: the first start does.
TEST(RecorderCreationTest, TheDeviceManagerIsReachedOnlyWhenATakeStarts) {
  testing::TempFolder folder;
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioSource mic;
  mic.name = "mic";
  mic.format = {24000, 1};
  audio.setSources({mic});
  audio.setDefaultSourceName("mic");
  SettingsStore settings{folder.path() / "settings.json"};
  settings.set("micPermissionGranted", true);
  DictationSoundPlayer player;
  std::unique_ptr<AudioInputDeviceManager> devices;
  int reached = 0;
  // Builds the manager at the first call and returns the same one afterwards, counting each call.
  AudioRecorderService::DeviceManagerHandle lazy([&]() -> AudioInputDeviceManager& {
    ++reached;
    if (!devices)
      devices = std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
    return *devices;
  });
  AudioRecorderService recorder(
      AudioRecorderService::Environment{lazy, settings, clock, clock, player, folder.path()});
  EXPECT_EQ(reached, 0);
  std::optional<AudioRecorderService::StartOutcome> outcome;
  recorder.startRecording([&](auto o) { outcome = o; });
  clock.advanceSeconds(0);
  ASSERT_TRUE(outcome && outcome->started());
  // More than zero and not exactly one, since a start may go through the handle several times.
  EXPECT_GT(reached, 0);
  recorder.cancelRecording();
}

} // namespace
} // namespace orv
