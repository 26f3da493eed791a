// Meeting detection: one detection step as the coordinator runs it each second (the sound
// server's recording streams with a meeting program on the microphone, one observation read
// answered at once by the detector service, one state-machine step), the same through the
// recording coordinator's own step (its prompt upkeep and trace included), and one
// state-machine step with 20 browsers on the microphone and a sighting for each. The detector step
// needs a build that admits its own programs as peers (-DORV_IPC_TEST_PEERS=ON).
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/detection/MeetingFusionState.h"
#include "app/meetings/detection/MicActivityMonitor.h"
#include "app/meetings/detection/tests/NamedRecorder.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <benchmark/benchmark.h>

#include <future>

namespace {

using namespace orv;
using Signal = MeetingFusionState::AXSignal;

// Runs answers on the thread that posts them.
class AnswerInPlace final : public Executor {
public:
  void post(Task task) override { task(); }
  Cancellable postAfter(Duration delay, Task task) override {
    return WorkerPool::shared().postAfter(delay, std::move(task));
  }
};

// A private sound server with a program named "zoom" on its microphone, the monitor of its
// recording streams, and a detector client of the real service answering in place.
struct DetectionBenchRig {
  testing::TempFolder folder{"orv-bench-detection"};
  std::unique_ptr<testing::PrivatePulseServer> server;
  std::unique_ptr<testing::NamedRecorder> recorder;
  std::unique_ptr<PulseAudioSystem> audio;
  std::unique_ptr<MicActivityMonitor> monitor;
  AnswerInPlace main;
  std::unique_ptr<GoogleMeetDetectionClient> client;

  DetectionBenchRig() {
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    ::unsetenv("DISPLAY");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    server = std::make_unique<testing::PrivatePulseServer>(
        std::vector<std::string>{"module-null-source source_name=voice"});
    recorder =
        std::make_unique<testing::NamedRecorder>(folder.path(), "zoom", server->address(), "voice");
    audio = std::make_unique<PulseAudioSystem>(server->address());
    monitor = std::make_unique<MicActivityMonitor>(*audio);
    for (int i = 0; i < 200 && monitor->captures().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    client = std::make_unique<GoogleMeetDetectionClient>(
        GoogleMeetDetectionClient::Configuration{std::string(ORV_BUNDLE_ID) + ".Ambrelle",
                                                 ORV_AMBRELLE, IpcPeerCheck({ORV_AMBRELLE})},
        WorkerPool::shared(), main);
  }
};

void BM_DetectionStep(benchmark::State& state) {
  if (!IpcPeerCheck::admitsTestPeers()) {
    state.SkipWithError("needs a build configured with -DORV_IPC_TEST_PEERS=ON");
    return;
  }
  DetectionBenchRig rig;
  MicActivityMonitor& monitor = *rig.monitor;
  auto read = [&] {
    std::promise<GoogleMeetDetectionClient::Reading> answer;
    rig.client->read(std::nullopt,
                     [&](GoogleMeetDetectionClient::Reading r) { answer.set_value(r); });
    return answer.get_future().get();
  };
  read(); // starts the service

  MeetingFusionState fusion(8, 120);
  double now = 0;
  size_t captured = 0;
  for (auto _ : state) {
    auto captures = monitor.captures();
    auto reading = read();
    captured += captures.size();
    auto effect = fusion.step(
        {captures, Signal::from(reading.observation), reading.trusted, false, now += 1});
    benchmark::DoNotOptimize(effect);
    benchmark::DoNotOptimize(fusion.drainDecisions());
  }
  state.counters["captures"] = double(captured) / double(state.iterations());
}
BENCHMARK(BM_DetectionStep)->Unit(benchmark::kMillisecond);

// A prompt that shows nothing.
struct SilentPrompt final : MeetingPromptPresenting {
  bool prompting = false;
  void showPrompt(const std::string&) override { prompting = true; }
  void showStarting() override {}
  void showRecording(WallTime) override {}
  void showProcessing() override {}
  void showMessage(const std::string&, const std::string&,
                   const std::optional<std::string>&) override {}
  void showFinishCard(const MeetingFinishCard&) override {}
  void showSavedCard(const MeetingFinishCard&) override {}
  void hide() override { prompting = false; }
  bool isShowingPrompt() const override { return prompting; }
  void setPreview(bool) override {}
  void setHasOpenLivePanel(bool) override {}
  void makeKeyWindow() override {}
};

void BM_CoordinatorStep(benchmark::State& state) {
  if (!IpcPeerCheck::admitsTestPeers()) {
    state.SkipWithError("needs a build configured with -DORV_IPC_TEST_PEERS=ON");
    return;
  }
  DetectionBenchRig rig;
  SettingsStore settings(rig.folder.path() / "settings.json");
  SilentPrompt prompt;
  size_t traced = 0;
  GoogleMeetRecordingCoordinator::Environment env{Clock::system(), rig.main, settings, prompt};
  env.captures = [&] { return rig.monitor->captures(); };
  env.read = [&](std::optional<GoogleAmbrelleBase::Session> tracking,
                 std::function<void(GoogleMeetDetectionClient::Reading)> done) {
    rig.client->read(std::move(tracking), std::move(done));
  };
  env.trace = [&](const std::string&) { ++traced; };
  GoogleMeetRecordingCoordinator coordinator(std::move(env));
  auto step = [&] {
    std::promise<void> finished;
    coordinator.evaluate([&] { finished.set_value(); });
    finished.get_future().get();
  };
  step(); // starts the service; the call is prompted
  for (auto _ : state)
    step();
  state.counters["prompting"] = prompt.prompting ? 1 : 0;
  state.counters["traced"] = double(traced);
}
BENCHMARK(BM_CoordinatorStep)->Unit(benchmark::kMillisecond);

void BM_FusionStepWithTwentyBrowsers(benchmark::State& state) {
  std::vector<MicCapture> captures;
  for (int i = 0; i < 20; ++i)
    captures.push_back({1000 + i, "org.example.browser" + std::to_string(i), MicRole::browser()});
  auto pageOf = [](int i) {
    return Signal::seen("org.example.browser" + std::to_string(i) +
                            ":1:meet/abc-defg-hij:" + std::to_string(i),
                        "meet/abc-defg-hij");
  };
  MeetingFusionState fusion(8, 120);
  double now = 0;
  // Every browser is sighted once and waits for its confirmation window.
  for (int i = 0; i < 20; ++i)
    fusion.step({captures, pageOf(i), true, true, now += 0.1});
  fusion.drainDecisions();
  int next = 0;
  for (auto _ : state) {
    // Steps of 0.05 s keep the sightings fresh for the whole run.
    auto effect = fusion.step({captures, pageOf(next++ % 20), true, false, now += 0.05});
    benchmark::DoNotOptimize(effect);
    benchmark::DoNotOptimize(fusion.drainDecisions());
  }
  state.counters["sightings"] = double(fusion.sightings.size());
}
BENCHMARK(BM_FusionStepWithTwentyBrowsers);

} // namespace
