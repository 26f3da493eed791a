/*
 * Runs the capture service through whole meetings on generated tones and compares the reported
 * windows, log lines, counters and the frames read back from its files. Audio time and main-thread
 * work move when a test drives the clock, while the service's own queues run in real time; settle
 * bridges the two. Several tests write the service's state directly, such as its missed windows,
 * to set up a situation. Loops that start a new capture per case destroy the service and delete
 * its folder after each round, so no file is carried over.
 */
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/capture/TapError.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioFileFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Window = MeetingCaptureService::Window;

using testing::framesIn;

// Each buffer begins its sine at phase 0 and puts the same samples on every channel. An amplitude
// of 0 gives digital silence, which the silent-microphone test relies on.
PcmBuffer tone(const AudioFormat& format, size_t frames, float amplitude) {
  PcmBuffer b = PcmBuffer::make(format, frames);
  b.frameLength = frames;
  for (auto& channel : b.channels)
    for (size_t i = 0; i < frames; ++i)
      channel[i] = amplitude * std::sin(float(i) * 0.07f);
  return b;
}

// A capture on a scripted sound server and the manual clock: a 16 kHz mono microphone and the
// monitor of the default output, 16 kHz mono too, so frames count one to one.
class MeetingCaptureServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orv-capture-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Keeps only the capture's own lines and cuts the 17 characters of the prefix and its space,
    // so tests match the message alone.
    Log::setSink([this](const std::string& line) {
      if (line.rfind("[MeetingCapture] ", 0) == 0)
        lines.push_back(line.substr(17));
    });
    audio.setSources({mic, monitor, otherMonitor});
    audio.setDefaultOutputMonitor(monitor);
  }
  void TearDown() override {
    // The service goes first, while the log sink, which writes into this fixture, and the folder
    // are still there. The meters are static and would otherwise carry their level into the next
    // test.
    service.reset();
    Log::setSink({});
    MeetingAudioLevels::reset();
    fs::remove_all(dir);
  }

  // The default {6, 5} means windows 6 s long that start every 5 s, so neighbours overlap by 1 s.
  // The microphone is read from the fixture when the service asks for it, so a test can change or
  // clear it beforehand. The clock is passed twice, as the time source and as the main thread's
  // executor.
  MeetingCaptureService& make(MeetingCaptureService::Parameters p = {6, 5}) {
    service = std::make_unique<MeetingCaptureService>(
        MeetingCaptureService::Environment{audio, [this] { return microphone; }, clock, clock, p});
    service->onWindowReady = [this](const Window& w) { reported.push_back(w); };
    return *service;
  }
  void start(MeetingCaptureService::Parameters p = {6, 5}) {
    make(p);
    auto outcome = service->start(dir);
    ASSERT_TRUE(outcome.ok());
  }
  double hostNow() const { return toSeconds(clock.now().time_since_epoch()); }
  // Both tracks get `seconds` of audio in 0.1 s buffers, in step with the clock.
  void play(double seconds, float micAmplitude = 0.3f, float systemAmplitude = 0.3f) {
    // 1,600 frames at 16 kHz are 0.1 s, and the system buffer is stamped before the clock moves,
    // with the time of its first frame. Rounding the step count keeps a length such as 5.9 s from
    // losing a step to floating-point error.
    for (int step = 0; step < int(std::lround(seconds * 10)); ++step) {
      auto m = tone({16000, 1}, 1600, micAmplitude);
      auto s = tone({16000, 1}, 1600, systemAmplitude);
      audio.feed(m.channels[0], "mic");
      audio.feed(s.channels[0], "out.monitor", hostNow());
      clock.advanceSeconds(0.1);
    }
  }
  // Runs main-thread work until `done`, letting the capture's own queues run meanwhile.
  bool settle(const std::function<bool()>& done, int rounds = 1000) {
    // Sleeps for real, about 2 s in all for the default 1,000 rounds, because the service's queues
    // do not follow the manual clock. A condition that never holds simply pumps for the given
    // number of rounds.
    for (int i = 0; i < rounds; ++i) {
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Counts lines, so a text found twice in one line counts once.
  int linesWith(const std::string& text) const {
    int n = 0;
    for (auto& l : lines)
      n += l.find(text) != std::string::npos;
    return n;
  }
  MeetingCaptureService::Recording stop() {
    auto outcome = service->stop();
    EXPECT_TRUE(outcome.ok());
    // A failed stop is recorded as a test failure and yields an empty recording, so the caller
    // never reads the value of a failed outcome.
    return outcome.ok() ? outcome.value() : MeetingCaptureService::Recording{};
  }

  // Declared before the service that uses them, so the clock and the sound server outlive it.
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {16000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor of Output", {16000, 1}, true};
  AudioSource otherMonitor{3, "other.monitor", "Monitor of Headset", {16000, 1}, true};
  // What the service is given as its microphone; empty means that there is none.
  std::optional<AudioSource> microphone = mic;
  fs::path dir;
  std::vector<std::string> lines;
  std::vector<Window> reported;
  std::unique_ptr<MeetingCaptureService> service;
};

TEST_F(MeetingCaptureServiceTest, StopWithoutACaptureFailsAndChangesNothing) {
  make();
  auto never = service->stop();
  EXPECT_TRUE(never.failedWith<CaptureError>());

  // This replaces the service that never recorded. The silent microphone keeps micHadSignal false,
  // and the missed window added below, at 99 s, lies past the end of the 1 s meeting.
  start();
  play(1, 0.0f);
  service->missedWindows.push_back({4, 99});
  ASSERT_TRUE(service->stop().ok());
  // The state is noted after the successful stop, so the comparisons below show what the second,
  // failing stop changed: nothing.
  auto micURL = service->micURL;
  auto missed = service->missedWindows;
  auto frames = service->systemFrames;
  lines.clear();
  auto again = service->stop();
  ASSERT_TRUE(again.failedWith<CaptureError>());
  try {
    std::rethrow_exception(again.error());
  } catch (const CaptureError& e) {
    EXPECT_EQ(e, CaptureError::notRecording());
    EXPECT_EQ(e.description(), "No meeting is being recorded.");
  }
  EXPECT_EQ(service->micURL, micURL);
  EXPECT_EQ(service->missedWindows, missed);
  EXPECT_EQ(service->systemFrames, frames);
  EXPECT_FALSE(service->micHadSignal);
  EXPECT_TRUE(lines.empty());
}

TEST_F(MeetingCaptureServiceTest, StopReportsTheOpenWindowsInOrderWithTheLastFinal) {
  struct Case {
    MeetingCaptureService::Parameters parameters;
    double seconds;
    std::vector<double> duringCapture; // offsets reported before stop
    std::vector<double> atStop;
  };
  // With {30, 5}, windows start at 0, 5 and 10 s and none has ended by 12 s. With {6, 5}, the
  // first two end at 6 and 11 s, and the one from 10 s is still open at the stop.
  const Case cases[] = {
      {{30, 5}, 12, {}, {0, 5, 10}}, // three open windows
      {{6, 100}, 7, {0}, {}},        // the only window ended: stop reports nothing
      {{6, 5}, 12, {0, 5}, {10}},    // windows end while the meeting goes on
  };
  for (const auto& c : cases) {
    reported.clear();
    start(c.parameters);
    play(c.seconds);
    std::vector<double> during;
    for (auto& w : reported) {
      during.push_back(w.startOffset);
      // A window that ends during the meeting is not marked final, since another may follow. When
      // it turns out to be the last, as in the second case, no window is reported as final.
      EXPECT_FALSE(w.isFinal);
      EXPECT_GT(framesIn(w.micURL), 0);
      EXPECT_GT(framesIn(w.systemURL), 0);
    }
    EXPECT_EQ(during, c.duringCapture);
    reported.clear();
    auto recording = stop();
    std::vector<double> atStop;
    for (size_t i = 0; i < reported.size(); ++i) {
      atStop.push_back(reported[i].startOffset);
      EXPECT_EQ(reported[i].isFinal, i + 1 == reported.size());
    }
    EXPECT_EQ(atStop, c.atStop);
    EXPECT_TRUE(recording.lostOffsets.empty());
    EXPECT_DOUBLE_EQ(recording.duration, c.seconds);
    // 12 s must give exactly 192,000 frames, so no buffer may be dropped when a window ends or at
    // the stop.
    EXPECT_EQ(framesIn(recording.micURL), int64_t(c.seconds * 16000));
    EXPECT_EQ(audio.runningCaptures(), 0);
    service.reset();
    fs::remove_all(dir);
  }
}

TEST_F(MeetingCaptureServiceTest, MissedWindowsAreRebuiltOrLostAtStop) {
  using Missed = MeetingCaptureService::MissedWindow;
  struct Case {
    const char* name;
    std::vector<Missed> missed;
    bool windowDirectory;
    std::vector<std::pair<int, bool>> report; // index and rebuilt, in reported order
    std::vector<double> lost;
  };
  // 12 s of audio; windows 0 (ended at 6), 1 (offset 5, ended at 11) and 2 (offset 10) ran.
  const Case cases[] = {
      {"rebuilt after the closed window of the same start",
       {{9, 10.0}, {8, 2.0}},
       true,
       {{8, true}, {2, false}, {9, true}},
       {}},
      {"at the duration: neither rebuilt nor lost", {{7, 12.0}, {6, 30.0}}, true, {{2, false}}, {}},
      {"no window folder: all lost in list order",
       {{6, 30.0}, {5, 3.0}, {7, 12.0}},
       false,
       {{2, false}},
       {30.0, 3.0, 12.0}},
  };
  // In the first case the list is out of order: the window at 2 s must come first, and of the two
  // at 10 s the one that ran precedes the rebuilt one. Without a folder nothing is rebuilt, and
  // every entry counts as lost, even one at or past the 12 s duration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    play(12);
    reported.clear();
    lines.clear();
    service->missedWindows = c.missed;
    auto windows = *service->windowDirectory;
    if (!c.windowDirectory)
      service->windowDirectory.reset();
    auto recording = stop();
    std::vector<std::pair<int, bool>> report;
    for (auto& w : reported) {
      bool rebuilt = w.micURL.filename().string().find("_rebuilt_me.m4a") != std::string::npos;
      report.emplace_back(w.index, rebuilt);
      if (rebuilt) {
        EXPECT_EQ(w.micURL.parent_path(), windows);
        // Searching backwards from position 0 matches only at the start of the name.
        EXPECT_EQ(w.micURL.filename().string().rfind("window_" + std::to_string(w.index) + "_", 0),
                  0u);
        EXPECT_NE(w.systemURL.filename().string().find("_rebuilt_them.m4a"), std::string::npos);
        // From the window's start to the end of the tracks, at most a window long.
        int64_t expected = std::min<int64_t>(96000, int64_t((12 - w.startOffset) * 16000));
        // The window at 2 s has 160,000 frames after its start and is held at 96,000, its 6 s; the
        // one at 10 s gets the 32,000 that are left.
        EXPECT_EQ(framesIn(w.micURL), expected);
        EXPECT_EQ(framesIn(w.systemURL), expected);
      }
    }
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(recording.lostOffsets, c.lost);
    service.reset();
    fs::remove_all(dir);
  }
}

TEST_F(MeetingCaptureServiceTest, AWindowThatCannotBeMadeIsMissedAndRebuilt) {
  start();
  // Window 1's microphone file cannot be created; window 2 starts while a source restarts.
  fs::create_directories(*service->windowDirectory / "window_1_me.m4a");
  play(9.9);
  // Window 2 is due at 10 s, inside the 0.2 s played from 9.9 s on with this flag set. The flag is
  // then cleared, so window 3 opens as usual at 15 s and is still open when the audio ends at 16
  // s.
  service->restartingSystemAudio = true;
  play(0.2);
  service->restartingSystemAudio = false;
  play(5.9);
  using Missed = MeetingCaptureService::MissedWindow;
  ASSERT_EQ(service->missedWindows.size(), 2u);
  EXPECT_EQ(service->missedWindows[0].index, 1);
  EXPECT_EQ(service->missedWindows[1], (Missed{2, 10.0}));
  reported.clear();
  auto recording = stop();
  ASSERT_EQ(reported.size(), 3u); // 1 and 2 rebuilt, 3 closed
  // The order follows the starts at 5, 10 and 15 s. Rebuilt files have names of their own, so the
  // directory in the way of window 1's file does not block its rebuilding.
  EXPECT_EQ(reported[0].index, 1);
  EXPECT_EQ(reported[1].index, 2);
  EXPECT_EQ(reported[2].index, 3);
  EXPECT_TRUE(reported[2].isFinal);
  EXPECT_EQ(linesWith("rebuilt window 1 from the full-length tracks"), 1);
  EXPECT_TRUE(recording.lostOffsets.empty());
}

TEST_F(MeetingCaptureServiceTest, AWindowThatCannotBeRebuiltIsLost) {
  start();
  play(2);
  // A start at 1.5 s lies within the 2 s played, so the stop has to try to rebuild this window.
  service->missedWindows = {{5, 1.5}};
  fs::path windows = *service->windowDirectory;
  fs::remove(*service->systemURL); // the system track is gone by the time it is sliced
  lines.clear();
  reported.clear();
  auto recording = stop();
  EXPECT_EQ(recording.lostOffsets, std::vector<double>{1.5});
  EXPECT_EQ(linesWith("could not rebuild window 5: "), 1);
  ASSERT_EQ(reported.size(), 1u); // window 0 only
  // The microphone track can still be sliced when the system track is gone, so this checks that a
  // failed rebuild leaves neither side's file behind.
  for (auto& e : fs::directory_iterator(windows))
    EXPECT_EQ(e.path().filename().string().find("_rebuilt_"), std::string::npos) << e.path();
}

TEST_F(MeetingCaptureServiceTest, AGapInATrackIsFilledWithSilence) {
  struct Case {
    std::optional<double> lateBy; // the second buffer's time beyond where the first one ended
    int64_t silence;
    const char* line;
  };
  const Case cases[] = {
      {0.2, 0, nullptr},
      {3.0, 48000, "track resumed after a 3.0s gap, filled with silence"},
      {std::nullopt, 0, nullptr}, // a buffer without a time goes on with none
  };
  for (MeetingTrack track : {MeetingTrack::system, MeetingTrack::microphone}) {
    const bool system = track == MeetingTrack::system;
    for (const auto& c : cases) {
      start();
      auto feed = MeetingAudioFeed::create();
      service->liveFeed = feed;
      lines.clear();
      // Calls the service's handler directly, so the test chooses each buffer's time itself.
      auto handle = [&](std::optional<double> time) {
        auto buffer = tone({16000, 1}, 16000, 0.3f);
        if (system)
          service->handleSystemBuffer(buffer, time);
        else
          service->handleMicrophoneBuffer(buffer, time);
      };
      // From here to the end of the round, `start` is this time and hides the fixture's method of
      // that name.
      double start = hostNow();
      handle(start);
      // Puts the clock 1 ms past the second buffer's time, because gapFrames ignores a stamp more
      // than 5 s away from now.
      clock.advanceSeconds(1.001 + c.lateBy.value_or(3.0));
      handle(c.lateBy ? std::optional(start + 1 + *c.lateBy) : std::nullopt);
      // Two buffers of 16,000 frames plus the silence. A buffer 3 s late belongs at 4 s, frame
      // 64,000, while 16,000 are written, so 48,000 are inserted. One that is 0.2 s late leaves
      // 3,200 missing, under the quarter second (4,000) that gapFrames lets pass.
      const int64_t expected = 32000 + c.silence;
      EXPECT_EQ(system ? service->systemFrames : service->micFrames, expected);
      EXPECT_EQ((system ? service->systemClock : service->micClock)->framesWritten, expected);
      EXPECT_EQ(linesWith("gap"), c.line ? 1 : 0);
      if (c.line) {
        EXPECT_EQ(linesWith(std::string(system ? "system " : "mic ") + c.line), 1);
      }
      auto recording = stop();
      // The live feed, the full-length track and the window's file must agree with the counters,
      // so the silence has to reach all of them.
      EXPECT_EQ(feed->startSample(track), expected);
      EXPECT_EQ(framesIn(system ? recording.systemURL : recording.micURL), expected);
      ASSERT_FALSE(reported.empty());
      EXPECT_EQ(framesIn(system ? reported.back().systemURL : reported.back().micURL), expected);
      reported.clear();
      service.reset();
      fs::remove_all(dir);
    }
  }
}

TEST_F(MeetingCaptureServiceTest, TheConverterIsReplacedOnlyWhenTheFormatChanges) {
  start();
  struct Step {
    AudioFormat format;
    bool replaced;
  };
  const Step steps[] = {
      {{48000, 2}, true}, {{48000, 2}, false}, {{44100, 1}, true}, {{44100, 1}, false}};
  const AudioConverter* previous = nullptr;
  // The buffers carry no time, which keeps gap filling out of this test. A changed pointer shows a
  // new converter; `previous` begins as null, so the first step counts as a replacement.
  for (const auto& s : steps) {
    service->handleSystemBuffer(tone(s.format, 4800, 0.3f), std::nullopt);
    const AudioConverter* now = service->systemConverter();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->inputFormat(), s.format);
    EXPECT_EQ(now != previous, s.replaced) << s.format.description();
    previous = now;
  }
  EXPECT_GT(service->systemFrames, 0);
}

TEST_F(MeetingCaptureServiceTest, ASilentMicrophoneIsReported) {
  // The round with a signal shows that the warning stays away when the microphone works.
  for (float amplitude : {0.0f, 0.3f}) {
    start();
    play(1, amplitude);
    lines.clear();
    auto recording = stop();
    bool silent = amplitude == 0;
    EXPECT_EQ(recording.micWasSilent, silent);
    EXPECT_EQ(linesWith("WARNING: the mic track is entirely silent. Everything said will be "
                        "attributed to the other side."),
              silent ? 1 : 0);
    EXPECT_EQ(linesWith("stopped after 1s"), 1);
    EXPECT_FALSE(recording.micEchoCancelled);
    service.reset();
    fs::remove_all(dir);
  }
}

TEST_F(MeetingCaptureServiceTest, RestartsOfTheSystemSource) {
  start();
  EXPECT_EQ(linesWith("system audio via PulseAudio monitor out.monitor"), 1);
  EXPECT_EQ(audio.runningCaptures(), 2);

  // A second restart while one is under way does nothing.
  service->restartSystemAudio("first");
  service->restartSystemAudio("second");
  ASSERT_TRUE(settle([&] { return !service->restartingSystemAudio; }));
  EXPECT_EQ(linesWith("restarting system audio: "), 1);
  EXPECT_EQ(linesWith("restarting system audio: first"), 1);
  EXPECT_EQ(linesWith("system audio restarted"), 1);
  // Three starts: the microphone, the first system source and its one replacement. Two of them are
  // still running.
  EXPECT_EQ(audio.capturesStarted(), 3);
  EXPECT_EQ(audio.runningCaptures(), 2);

  // The listener is installed once, however often the source starts.
  EXPECT_EQ(audio.changeListeners(), 1);
  service->installOutputDeviceListener();
  EXPECT_EQ(audio.changeListeners(), 1);

  // A change notice with the same default output restarts nothing; a new default does.
  audio.fireChange();
  clock.runPending();
  EXPECT_FALSE(service->restartingSystemAudio);
  audio.setDefaultOutputMonitor(otherMonitor);
  audio.fireChange();
  clock.runPending();
  ASSERT_TRUE(settle([&] { return !service->restartingSystemAudio; }));
  EXPECT_EQ(linesWith("restarting system audio: the output device changed"), 1);
  EXPECT_EQ(service->systemSourceName(), "other.monitor");

  // The end of a source that was already replaced is ignored; the current one's restarts.
  ASSERT_EQ(audio.endCaptures("other.monitor", "the device went away"), 1);
  service->restartSystemAudio("by hand");
  ASSERT_TRUE(settle([&] { return !service->restartingSystemAudio; }));
  EXPECT_EQ(linesWith("the capture stream stopped"), 0);
  ASSERT_EQ(audio.endCaptures("other.monitor", "the device went away"), 1);
  // The fourth restart, after the first, the changed output and the one by hand.
  ASSERT_TRUE(settle([&] { return linesWith("system audio restarted") == 4; }));
  EXPECT_EQ(linesWith("restarting system audio: the capture stream stopped: the device went away"),
            1);
  EXPECT_EQ(audio.runningCaptures(), 2);

  stop();
  EXPECT_EQ(audio.changeListeners(), 0);
  EXPECT_EQ(audio.runningCaptures(), 0);
}

TEST_F(MeetingCaptureServiceTest, StopAbandonsARestartUnderWay) {
  start();
  play(1);
  // The test runs no main-thread work between this call and the stop, so the new source can report
  // back only to a capture that is stopping or has stopped.
  service->restartSystemAudio("output changed");
  auto recording = stop(); // the restart's source starts on its own queue meanwhile
  EXPECT_EQ(audio.runningCaptures(), 0);
  // The condition never holds, so this pumps for 50 rounds, about 0.1 s of real time.
  settle([] { return false; }, 50); // whatever the restart posted runs now
  EXPECT_EQ(audio.runningCaptures(), 0);
  EXPECT_EQ(linesWith("system audio restarted"), 0);
  EXPECT_FALSE(service->restartingSystemAudio);
  EXPECT_EQ(framesIn(recording.systemURL), 16000);
}

TEST_F(MeetingCaptureServiceTest, AStalledTrackIsRestartedWithABackoff) {
  start();
  // No system audio at all: restarts at 5 s, then after 2, 4 and 8 s more.
  for (int second = 1; second <= 20; ++second) {
    // A full second of microphone audio per step keeps that track's watch quiet, so only the
    // system source is restarted.
    auto m = tone({16000, 1}, 16000, 0.3f);
    audio.feed(m.channels[0], "mic");
    clock.advanceSeconds(1);
    // A restart has to finish before the clock moves on, since another one is ignored while it is
    // under way.
    ASSERT_TRUE(settle([&] { return !service->restartingSystemAudio; }));
    if (second == 6) {
      EXPECT_EQ(linesWith("restarting system audio: no audio for 5s"), 1);
    }
  }
  // The fifth restart would wait 16 s more, until 35 s, so the 20 s played end with four.
  EXPECT_EQ(service->systemWatch->restarts, 4); // at 5, 7, 11 and 19 s
  EXPECT_EQ(service->systemWatch->backoff, 30); // 16 doubled, held at the longest
  EXPECT_EQ(service->micWatch->restarts, 0);
  // A buffer resets the backoff.
  audio.feed(tone({16000, 1}, 1600, 0.3f).channels[0], "out.monitor", hostNow());
  clock.runPending();
  EXPECT_EQ(service->systemWatch->backoff, 2);
  EXPECT_EQ(linesWith("restarting microphone"), 0);
}

TEST_F(MeetingCaptureServiceTest, AFailedStartLeavesNothingRunning) {
  struct Case {
    const char* name;
    bool access;
    bool output;
    bool microphone;
    std::optional<AudioSystemFailure> startFailure;
    std::string error;
  };
  // A refusal shows as the permission error and not as the server's code 4, while another failure
  // keeps its code, here 7. A missing output involves no server code, hence the −1.
  const Case cases[] = {
      {"refused", false, true, true, std::nullopt, CaptureError::permissionDenied().description()},
      {"no output", true, false, true, std::nullopt, "Could not find the output device (-1)."},
      {"monitor refused", true, true, true,
       AudioSystemFailure{AudioSystemError::accessDenied, "denied", 4},
       CaptureError::permissionDenied().description()},
      {"monitor fails", true, true, true, AudioSystemFailure{AudioSystemError::failed, "busy", 7},
       "Could not start the system audio stream (7)."},
      {"no microphone", true, true, false, std::nullopt, "Could not start the microphone."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every setting is written in each round, so a failure arranged for one case does not reach
    // the next.
    audio.setAccessGranted(c.access);
    audio.setDefaultOutputMonitor(c.output ? std::optional(monitor) : std::nullopt);
    audio.setStartFailure(c.startFailure);
    microphone = c.microphone ? std::optional(mic) : std::nullopt;
    make();
    auto outcome = service->start(dir);
    ASSERT_FALSE(outcome.ok());
    // The error's type depends on the step that failed, a CaptureError or a TapError, so both are
    // caught and compared by their text.
    try {
      std::rethrow_exception(outcome.error());
    } catch (const CaptureError& e) {
      EXPECT_EQ(e.description(), c.error);
    } catch (const TapError& e) {
      EXPECT_EQ(e.description(), c.error);
    }
    // Whatever was opened before the failing step must be undone, down to the listener and the
    // track files, and a stop afterwards fails as if nothing had been started.
    EXPECT_FALSE(service->isCapturing);
    EXPECT_EQ(audio.runningCaptures(), 0);
    EXPECT_EQ(audio.changeListeners(), 0);
    EXPECT_FALSE(fs::exists(dir / "mic.m4a"));
    EXPECT_FALSE(fs::exists(dir / "system.m4a"));
    EXPECT_TRUE(service->stop().failedWith<CaptureError>());
    service.reset();
    fs::remove_all(dir);
  }
}

TEST(MeetingAudioLevelsTest, MetersFollowTheLevelAndDecay) {
  struct Case {
    const char* name;
    float amplitude; // of a square wave on channel 0
    double readAfter;
    float level;
  };
  // A level falls as exp(−4t) over t seconds, so one second leaves about 0.018 of full scale.
  const Case cases[] = {
      {"full-scale square", 1.0f, 0, 1.0f},
      {"digital silence", 0.0f, 0, 0.0f},
      {"one second after full scale", 1.0f, 1, std::exp(-4.0f)},
      {"−25 dBFS", 0.0562f, 0, 0.5f},
  };
  for (const auto& c : cases) {
    MeetingAudioLevels::reset();
    PcmBuffer b = PcmBuffer::make({16000, 2}, 160);
    b.frameLength = 160;
    // The sign flips every 8 samples, so the 160 samples hold ten whole periods, and the RMS of
    // such a wave equals its amplitude.
    for (size_t i = 0; i < 160; ++i)
      b.channels[0][i] = (i / 8) % 2 ? c.amplitude : -c.amplitude;
    MeetingAudioLevels::note(b, MeetingTrack::system, 100);
    EXPECT_NEAR(MeetingAudioLevels::current(100 + c.readAfter), c.level, 1e-3) << c.name;
  }
  // The louder of the two meters, each decayed to the present; an empty buffer changes nothing.
  MeetingAudioLevels::reset();
  PcmBuffer loud = PcmBuffer::make({16000, 1}, 16);
  loud.frameLength = 16;
  std::fill(loud.channels[0].begin(), loud.channels[0].end(), 1.0f);
  MeetingAudioLevels::note(loud, MeetingTrack::microphone, 10);
  // Noted at 11, after the moment read below. Had it counted, the level at 10.5 would not be the
  // plain half-second decay of the loud buffer, exp(−2) or about 0.135.
  MeetingAudioLevels::note(PcmBuffer{}, MeetingTrack::microphone, 11);
  EXPECT_NEAR(MeetingAudioLevels::current(10.5), std::exp(-2.0f), 1e-4);
  MeetingAudioLevels::reset();
  EXPECT_EQ(MeetingAudioLevels::current(10.5), 0.0f);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A full disk in the middle of a meeting: the capture says so once, with the system's reason,
// and what the tracks hold up to then reads back. Needs a small tmpfs (root can mount one).
TEST_F(MeetingCaptureServiceTest, AFullDiskIsSaidOnceAndTheTracksKeepWhatWasWritten) {
  const fs::path small = fs::temp_directory_path() / ("orv-full-" + std::to_string(getpid()));
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=96k,mode=0700") != 0) {
    fs::remove_all(small);
    GTEST_SKIP() << "no small file system can be mounted here (the audio layer's test covers "
                    "a full disk with a file size limit)";
  }
  // Moves the fixture's folder onto the small file system before the capture starts, so that all
  // of the meeting's files land there.
  dir = small / "meeting";
  std::vector<std::string> failures;
  // A single 600 s window stays open for the whole test, so no window ends or starts while the
  // disk fills up.
  make({600, 500});
  service->onTrackWriteFailed = [&](const std::string& error) { failures.push_back(error); };
  ASSERT_TRUE(service->start(dir).ok());
  double played = 0;
  // The limit of 120 s keeps the loop finite when no failure is reported; the size check below
  // then fails.
  while (failures.empty() && played < 120) {
    play(1);
    // A condition that holds at once makes this a single run of the pending main-thread work.
    settle([] { return true; }, 1);
    played += 1;
  }
  play(3); // more buffers fail, unsaid
  settle([] { return true; }, 1);
  ASSERT_EQ(failures.size(), 1u);
  // This is the system's text for ENOSPC.
  EXPECT_NE(failures[0].find("No space left on device"), std::string::npos) << failures[0];
  EXPECT_LT(played, 120);
  auto recording = stop();
  const double kept = double(framesIn(recording.micURL)) / 16000;
  // `played` counts the whole seconds up to the first failure and leaves out the 3 s after it. The
  // microphone track must keep more than 3 s, and no more than was played by then, with 0.2 s of
  // tolerance.
  EXPECT_GT(kept, 3);
  EXPECT_LE(kept, played + 0.2);
  ::umount(small.c_str());
  fs::remove_all(small);
}

// A meeting's folder removed while it records: writes into it go on without an error, so the
// watchdog says so, once.
TEST_F(MeetingCaptureServiceTest, AFolderThatVanishedIsSaidOnce) {
  std::vector<std::string> failures;
  // With windows 500 s apart, no new window file is due after the folder is gone, so the one
  // failure cannot come from creating one.
  make({600, 500});
  service->onTrackWriteFailed = [&](const std::string& error) { failures.push_back(error); };
  ASSERT_TRUE(service->start(dir).ok());
  play(2);
  settle([] { return true; }, 1);
  EXPECT_TRUE(failures.empty());
  // On Linux a deleted file still accepts writes through a descriptor that is already open, so
  // only a look at the path reveals the loss.
  fs::remove_all(dir);
  play(3);
  settle([] { return true; }, 1);
  // One message for the whole 3 s played since the folder went.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("is gone"), std::string::npos) << failures[0];
  stop();
}

} // namespace
} // namespace orv
