// Latencies a user feels at the start of a take, measured against a PulseAudio server of the
// benchmark's own (null source as the microphone, null sink whose monitor stands for the ears).

#include "app/dictation/capture/AudioRecorderService.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "bench/BenchOnce.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/PulseCueOutput.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <benchmark/benchmark.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {
namespace fs = std::filesystem;
using namespace orv;
using Steady = std::chrono::steady_clock;

constexpr float kAudible = 2e-3f;

// The client library keeps its cookie and configuration in a throwaway home.
void privateClientHome(const fs::path& folder) {
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
    setenv(name, (folder / "client").c_str(), 1);
  fs::create_directories(folder / "client");
  unsetenv("PULSE_SERVER");
}

double secondsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Notes each iteration's time and reports the first, the median and the slowest as counters
// (ms): the first play or start after set-up can differ from the rest.
struct Spread {
  benchmark::State& state;
  std::vector<double> times;
  void add(double seconds) {
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  ~Spread() {
    if (times.empty())
      return;
    state.counters["first_ms"] = times.front() * 1e3;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["max_ms"] = times.back() * 1e3;
  }
};

// The take's warnings about a silent source are expected here.
struct QuietLog {
  QuietLog() {
    Log::setSink([](const std::string&) {});
  }
  ~QuietLog() { Log::setSink({}); }
};

// "Key-down" is taken as the recorder's start call: the take controller in front of it only
// adds main-thread bookkeeping, and setting it up needs the whole dictation stack. The clock
// stops when the first captured buffer has been written to the take file and handed to onPCM.
void BM_StartToFirstCapturedBuffer(benchmark::State& state) {
  QuietLog quiet;
  Spread spread{state};
  testing::TempFolder folder{"orv-bench-start"};
  privateClientHome(folder.path());
  testing::PrivatePulseServer server{{"module-null-source source_name=mic rate=48000 channels=2"}};
  ManualClock clock;
  SettingsStore settings(folder.path() / "settings.json");
  settings.set("micPermissionGranted", true);
  DictationSoundPlayer player;
  PulseAudioSystem audio(server.address());
  AudioInputDeviceManager devices(audio, settings, clock);
  AudioRecorderService recorder(AudioRecorderService::Environment{
      devices, settings, clock, clock, player, folder.path() / "Orvindle"});
  server.pactl("set-default-source mic");
  devices.refresh();
  if (!testing::pumpWithRealTime(
          clock,
          [&] {
            return devices.systemDefaultDevice() && devices.systemDefaultDevice()->uid == "mic";
          },
          10)) {
    state.SkipWithError("the server's source did not show up");
    return;
  }

  std::atomic<bool> waiting{false};
  std::atomic<int64_t> firstAt{0};
  recorder.onPCM = [&](const std::vector<uint8_t>&) {
    if (waiting.exchange(false))
      firstAt = Steady::now().time_since_epoch().count();
  };
  for (auto _ : state) {
    firstAt = 0;
    waiting = true;
    auto began = Steady::now();
    bool started = false;
    recorder.startRecording([&](auto outcome) { started = outcome.started(); });
    if (!started) {
      state.SkipWithError("the take did not start");
      return;
    }
    while (firstAt == 0 && secondsBetween(began, Steady::now()) < 5)
      std::this_thread::yield();
    if (firstAt == 0) {
      state.SkipWithError("no buffer within 5 s");
      return;
    }
    spread.add(secondsBetween(began, Steady::time_point(Steady::duration(firstAt))));
    bool stopped = false;
    recorder.stopRecording([&](auto) { stopped = true; });
    testing::pumpWithRealTime(
        clock, [&] { return stopped; }, 10);
    recorder.deleteRecordingFile();
  }
}
BENCHMARK(BM_StartToFirstCapturedBuffer)
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(30))
    ->Unit(benchmark::kMillisecond);

// Reads a sink's monitor in 2 ms fragments on its own thread and notes when a sample is audible.
class MonitorListener {
public:
  MonitorListener(const std::string& server, const std::string& source) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 44100, 1};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = uint32_t(44100 * 0.002) * sizeof(float);
    int error = 0;
    stream_ = pa_simple_new(server.c_str(), "orv-bench", PA_STREAM_RECORD, source.c_str(),
                            "monitor", &spec, nullptr, &attr, &error);
    if (stream_)
      thread_ = std::thread([this] { run(); });
  }
  ~MonitorListener() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    if (stream_)
      pa_simple_free(stream_);
  }
  bool ok() const { return stream_ != nullptr; }
  // When the monitor last carried an audible sample (steady ticks; 0: never).
  int64_t lastAudible() const { return lastAudible_; }
  // When the monitor has been quiet for `quiet` seconds since the last audible sample.
  bool quietFor(double quiet) const {
    auto last = lastAudible_.load();
    return last == 0 ||
           secondsBetween(Steady::time_point(Steady::duration(last)), Steady::now()) > quiet;
  }

private:
  void run() {
    std::vector<float> chunk(88);
    while (!stop_) {
      int error = 0;
      if (pa_simple_read(stream_, chunk.data(), chunk.size() * sizeof(float), &error) < 0)
        return;
      auto now = Steady::now().time_since_epoch().count();
      for (float s : chunk)
        if (std::abs(s) > kAudible) {
          lastAudible_ = now;
          break;
        }
    }
  }

  pa_simple* stream_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> lastAudible_{0};
  std::thread thread_;
};

// From the start cue's play call (voice prewarmed and at rest, as at a key-down) until the
// monitor reader receives its first audible sample; includes the reader's own 2 ms fragment.
void BM_CuePlayToFirstAudibleSample(benchmark::State& state) {
  Spread spread{state};
  testing::TempFolder folder{"orv-bench-cue"};
  privateClientHome(folder.path());
  testing::PrivatePulseServer server{{"module-null-sink sink_name=speakers rate=44100"}};
  MonitorListener monitor(server.address(), "speakers.monitor");
  // A fresh monitor stream delivers late for its first ~2 s (about 1.7 s at the first cue):
  // let it settle before the voice starts, so the first figure is the voice's own.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ManualClock clock;
  DictationSoundPlayer player(DictationSoundPlayer::Environment{
      Clock::system(), clock, [] { return true; },
      std::make_unique<PulseCueOutput>(server.address(), DictationSoundPlayer::outputGain, [] {})});
  player.prewarm();
  auto settle = Steady::now();
  while (!player.engineRunning() && secondsBetween(settle, Steady::now()) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!player.engineRunning() || !monitor.ok()) {
    state.SkipWithError("no cue voice or no monitor stream");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the voice's stream runs

  for (auto _ : state) {
    // Quiet long enough for the voice's stream to be corked again, as it is at a press.
    while (!monitor.quietFor(0.4))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock.advanceSeconds(1); // the last start cue's ringing window is over
    auto before = monitor.lastAudible();
    auto began = Steady::now();
    if (!player.playStartCue()) {
      state.SkipWithError("the start cue was not played");
      return;
    }
    auto heard = before;
    while ((heard = monitor.lastAudible()) == before && secondsBetween(began, Steady::now()) < 5)
      std::this_thread::yield();
    if (heard == before) {
      state.SkipWithError("nothing audible within 5 s");
      return;
    }
    spread.add(secondsBetween(began, Steady::time_point(Steady::duration(heard))));
  }
}
BENCHMARK(BM_CuePlayToFirstAudibleSample)
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(30))
    ->Unit(benchmark::kMillisecond);

} // namespace
