// The meeting capture against a real PulseAudio server that the test starts itself: a null sink
// as the default output (its monitor is the system audio), a second one to move to, and a pipe
// source fed with espeak-ng speech as the microphone.

#include "app/meetings/capture/MeetingCaptureService.h"
#include "base/Log.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sys/stat.h>

namespace orv {
namespace {
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// The main thread of these tests: work runs when the test pumps it, delayed work on real time
// (the capture's buffers carry real host times).
class PumpedExecutor final : public Executor {
public:
  void post(Task task) override {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(task));
  }
  Cancellable postAfter(Duration delay, Task task) override {
    Cancellable handle;
    std::lock_guard lock(mutex_);
    timers_.emplace(Steady::now() + delay, std::make_pair(handle, std::move(task)));
    return handle;
  }
  // Runs what is ready and what is due, until nothing is.
  void runDue() {
    for (;;) {
      Task task;
      {
        std::lock_guard lock(mutex_);
        if (!ready_.empty()) {
          task = std::move(ready_.front());
          ready_.pop_front();
        } else if (!timers_.empty() && timers_.begin()->first <= Steady::now()) {
          auto node = timers_.extract(timers_.begin());
          if (!node.mapped().first.isCancelled())
            task = std::move(node.mapped().second);
        } else {
          return;
        }
      }
      if (task)
        task();
    }
  }

private:
  std::mutex mutex_;
  std::deque<Task> ready_;
  std::multimap<Steady::time_point, std::pair<Cancellable, Task>> timers_;
};

class MeetingCapturePulseTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::useThrowawayClientHome(folder.path() / "client");
    Log::setSink([this](const std::string& l) {
      std::lock_guard lock(logMutex);
      logLines.push_back(l);
    });
    audio = std::make_unique<PulseAudioSystem>(server.address());
  }
  void TearDown() override {
    service.reset();
    audio.reset();
    Log::setSink({});
  }

  void make(const std::string& microphone) {
    MeetingCaptureService::Parameters p;
    p.windowLength = 6;
    p.windowSpacing = 5;
    service = std::make_unique<MeetingCaptureService>(MeetingCaptureService::Environment{
        *audio, [this, microphone] { return audio->source(microphone); }, Clock::system(), main,
        p});
    service->onWindowReady = [this](const MeetingCaptureService::Window& w) {
      windows.push_back(w);
    };
  }
  // Plays `speech` into `sink` from a thread of its own, as a call's audio would arrive.
  std::thread play(const testing::Speech& speech, const std::string& sink) {
    auto wav = folder.path() / (sink + ".raw");
    std::ofstream(wav, std::ios::binary)
        .write(reinterpret_cast<const char*>(speech.samples.data()),
               std::streamsize(speech.samples.size() * 2));
    std::string command = "PULSE_SERVER=" + testing::shellQuote(server.address()) +
                          " timeout 20 pacat --playback --raw --format=s16le --channels=1 " +
                          "--rate=" + std::to_string(speech.rate) + " -d " + sink + " " +
                          testing::shellQuote(wav.string()) + " 2>&1";
    return std::thread([command] { testing::runCommand(command); });
  }
  // Runs main-thread work until `done` or `limit` seconds.
  bool pumpUntil(const std::function<bool()>& done, double limit) {
    auto deadline = Steady::now() + std::chrono::duration<double>(limit);
    for (;;) {
      main.runDue();
      if (done())
        return true;
      if (Steady::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void pumpFor(double seconds) {
    auto end = Steady::now() + std::chrono::duration<double>(seconds);
    pumpUntil([&] { return Steady::now() >= end; }, seconds + 1);
  }
  int logged(const std::string& text) {
    std::lock_guard lock(logMutex);
    int n = 0;
    for (auto& l : logLines)
      n += l.find(text) != std::string::npos;
    return n;
  }
  double secondsSince(Steady::time_point t) const {
    return std::chrono::duration<double>(Steady::now() - t).count();
  }
  // The loudest 0.4 s between `from` and `to` seconds, in dBFS.
  static double loudest(const std::vector<float>& samples, double from, double to) {
    double best = -160;
    for (double t = from; t + 0.4 <= to; t += 0.1)
      best = std::max(best, testing::rmsDecibels(stretch(samples, t, t + 0.4)));
    return best;
  }
  static std::vector<float> stretch(const std::vector<float>& samples, double from, double to) {
    auto a = std::min(samples.size(), size_t(std::max(0.0, from) * 16000));
    auto b = std::min(samples.size(), size_t(std::max(0.0, to) * 16000));
    return std::vector<float>(samples.begin() + long(a), samples.begin() + long(b));
  }

  testing::TempFolder folder{"orv-meeting"};
  testing::TempFolder fifoFolder{"orv-fifo"};
  fs::path fifo = fifoFolder.path() / "voice.fifo";
  testing::PrivatePulseServer server{
      {"module-null-sink sink_name=speakers", "module-null-sink sink_name=headset",
       "module-pipe-source source_name=voice rate=22050 channels=1 format=s16le file=" +
           fifo.string()}};
  PumpedExecutor main;
  std::unique_ptr<PulseAudioSystem> audio;
  std::unique_ptr<MeetingCaptureService> service;
  std::vector<MeetingCaptureService::Window> windows;
  std::mutex logMutex;
  std::vector<std::string> logLines;
};

TEST_F(MeetingCapturePulseTest, TwoTracksAndWindowsCarryWhatWasPlayedAcrossAnOutputChange) {
  ASSERT_EQ(server.pactl("set-default-sink speakers"), 0);
  auto me = testing::speak("this is the microphone speaking all the time", folder.path());
  auto them = testing::speak("hello from the other side of the call", folder.path(), "en+f3");
  auto later =
      testing::speak("and now the other side speaks from the headset", folder.path(), "en+f3");
  ASSERT_GT(them.samples.size(), 10000u);
  testing::PacedFeeder feeder(fifo, me);

  make("voice");
  fs::path capture = folder.path() / "data" / "Meetings" / "capture";
  ASSERT_TRUE(service->start(capture).ok());
  auto started = Steady::now();
  EXPECT_EQ(logged("[MeetingCapture] system audio via PulseAudio monitor speakers.monitor"), 1);

  pumpFor(1.0);
  double firstAt = secondsSince(started);
  std::thread first = play(them, "speakers");
  pumpFor(3.5);
  first.join();

  // The system source is down for a second: its audio is lost, and silence keeps the track in
  // step with the microphone.
  const std::string resumed = "[MeetingCapture] system track resumed after a ";
  int gaps = logged(resumed); // the track's start before its first buffer counts as one
  service->stopSystemAudio();
  pumpFor(1.0);
  service->restartSystemAudio("by hand");
  ASSERT_TRUE(pumpUntil([&] { return logged(resumed) == gaps + 1; }, 3));

  // The user moves the sound to a headset: the system source follows, once.
  ASSERT_EQ(server.pactl("set-default-sink headset"), 0);
  ASSERT_TRUE(pumpUntil([&] { return service->systemSourceName() == "headset.monitor"; }, 5));
  pumpFor(0.3);
  double laterAt = secondsSince(started);
  std::thread second = play(later, "headset");
  pumpFor(12.6 - secondsSince(started));
  second.join();
  pumpFor(0.5); // what is still on its way reaches the tracks
  EXPECT_EQ(logged("[MeetingCapture] restarting system audio: the output device changed"), 1);
  EXPECT_EQ(logged("[MeetingCapture] system audio restarted"), 2);

  auto outcome = service->stop();
  ASSERT_TRUE(outcome.ok());
  auto recording = outcome.value();
  std::string outputs;
  server.pactl("list source-outputs short", &outputs);
  EXPECT_EQ(outputs, ""); // no stream of ours is left on the server

  // Windows at 0, 5 and 10 s; the last one is final.
  ASSERT_EQ(windows.size(), 3u);
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(windows[i].index, int(i));
    EXPECT_NEAR(windows[i].startOffset, 5.0 * double(i), 0.3); // the main thread runs late

    EXPECT_EQ(windows[i].isFinal, i == 2);
  }
  EXPECT_TRUE(recording.lostOffsets.empty());
  EXPECT_FALSE(recording.micWasSilent);
  EXPECT_FALSE(recording.micEchoCancelled);

  // The system track keeps the meeting's timeline: about as long as the meeting (the outage
  // filled; a start of its source can lose up to a quarter second, and a stream's start time is
  // known only as closely as its delivery shows it), with speech where it was played (the player
  // takes a moment to start) and quiet before and between.
  auto system = testing::decodeAudio(recording.systemURL, 16000);
  EXPECT_NEAR(double(system.size()) / 16000, recording.duration, 0.8);
  double themLength = double(them.samples.size()) / them.rate;
  double laterLength = double(later.samples.size()) / later.rate;
  EXPECT_LT(testing::rmsDecibels(stretch(system, 0, firstAt - 0.2)), -70);
  EXPECT_GT(loudest(system, firstAt, firstAt + themLength), -40);
  EXPECT_LT(testing::rmsDecibels(stretch(system, firstAt + themLength + 1.2, laterAt - 0.2)), -70);
  EXPECT_GT(loudest(system, laterAt, laterAt + laterLength), -40);

  auto mic = testing::decodeAudio(recording.micURL, 16000);
  EXPECT_NEAR(double(mic.size()) / 16000, recording.duration, 0.5);
  EXPECT_GT(testing::rmsDecibels(stretch(mic, 1, 11)), -40);

  // Window 0 holds the first speech on its system side; the window around the headset's speech
  // holds that.
  auto window0 = testing::decodeAudio(windows[0].systemURL, 16000);
  EXPECT_GT(double(window0.size()) / 16000, 3.5); // the outage's silence may go to window 1 only
  EXPECT_GT(loudest(window0, firstAt, firstAt + themLength), -40);
  double loudestInWindows = -160;
  for (auto& w : windows) {
    double at = laterAt - w.startOffset;
    auto audio = testing::decodeAudio(w.systemURL, 16000);
    loudestInWindows = std::max(loudestInWindows, loudest(audio, at, at + laterLength));
  }
  EXPECT_GT(loudestInWindows, -40);
  EXPECT_GT(testing::rmsDecibels(testing::decodeAudio(windows[2].micURL, 16000)), -40);

  // Meeting audio is the user's alone: a 0700 folder of 0600 files.
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  EXPECT_EQ(mode(capture), 0700);
  EXPECT_EQ(mode(capture / "windows"), 0700);
  for (auto& p : {recording.micURL, recording.systemURL, windows[0].micURL, windows[2].systemURL})
    EXPECT_EQ(mode(p), 0600) << p;
}

TEST_F(MeetingCapturePulseTest, AnEchoCancellingMicrophoneIsNoted) {
  std::string out;
  ASSERT_EQ(server.pactl("load-module module-echo-cancel source_master=voice "
                         "sink_master=speakers source_name=clean_voice aec_method=null",
                         &out),
            0)
      << out;
  ASSERT_EQ(server.pactl("set-default-sink speakers"), 0);
  testing::PacedFeeder feeder(fifo, testing::speak("echo", folder.path()));
  for (const std::string microphone : {"clean_voice", "voice"}) {
    make(microphone);
    ASSERT_TRUE(service->start(folder.path() / microphone).ok()) << microphone;
    pumpFor(0.3);
    auto recording = service->stop();
    ASSERT_TRUE(recording.ok());
    EXPECT_EQ(recording.value().micEchoCancelled, microphone == "clean_voice");
  }
}

} // namespace
} // namespace orv
