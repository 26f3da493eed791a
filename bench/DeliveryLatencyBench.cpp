// Key-up to text in the field for a 10 s take, on a desktop of the benchmark's own: a private X
// server with the accessibility bus, a private PulseAudio server whose microphone plays
// espeak-ng speech, pocketsphinx on the phrase grammar (no Whisper model: the engine is named in
// the label), and a Qt field window the text is pasted into with Ctrl+V. Each take is split into
// stop (key-up to the recording handed back), transcription (to the text handed to delivery)
// and delivery (to the field window reporting its new text), reported as p50 and p95 in ms.
// The loop that runs the clock and the Qt events polls every millisecond or so, which bounds
// the resolution.
#include "app/dictation/panel/views/tests/desktop/DesktopTake.h"

#include "base/Log.h"
#include "bench/BenchOnce.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {
using namespace orv;
using Steady = std::chrono::steady_clock;

// The delivery that notes when the text was handed over.
class TimedDelivery final : public FloatingPanelController::Delivery {
public:
  TimedDelivery(Delivery& inner, Steady::time_point& at) : inner_(inner), at_(at) {}
  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    at_ = Steady::now();
    inner_.deliver(text, std::move(done));
  }
  void copyToPasteboard(const std::string& text) override { inner_.copyToPasteboard(text); }
  void captureFocusedElement(std::function<void(AccessibilityElementRef)> done) override {
    inner_.captureFocusedElement(std::move(done));
  }
  Accessibility& accessibility() override { return inner_.accessibility(); }

private:
  Delivery& inner_;
  Steady::time_point& at_;
};

double ms(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(q * values.size()))];
}

// 10 s of speech: the test sentence said over and over, cut to length.
orv::testing::Speech tenSeconds(const std::filesystem::path& folder) {
  std::string text;
  for (int i = 0; i < 6; ++i)
    text += std::string(test::kSpokenSentence) + ". ";
  orv::testing::Speech speech = orv::testing::speak(text, folder);
  speech.samples.resize(size_t(speech.rate) * 10, 0);
  return speech;
}

// The engine of the last transcription, from the take trace log.
std::string engineOf(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string engine = "unknown";
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find(" engine="); at != std::string::npos)
      engine = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
  return engine;
}

void BM_KeyUpToTextInField(benchmark::State& state) {
  orv::testing::XvfbSession::withAccessibilityBus();
  orv::testing::XvfbSession::ensure();
  Steady::time_point captured, delivered;
  Log::setSink([&](const std::string& line) {
    if (line.rfind("[FloatingPanel] Audio captured", 0) == 0)
      captured = Steady::now();
  });
  test::DesktopTake take;
  test::ChildProcess window(test::fieldWindow(""));
  if (!take.pumpUntil([&] { return window.printed("ready"); }, 10) || !take.trusted()) {
    state.SkipWithError("no field window or no accessibility bus");
    return;
  }
  TimedDelivery timed(take.delivery, delivered);
  take.makeController({"Field window", "orv_field_window", window.pid, false}, nullptr, &timed);
  const orv::testing::Speech speech = tenSeconds(take.folder.path());
  auto texts = [&] {
    window.printed("");
    return std::count_if(window.lines.begin(), window.lines.end(),
                         [](const std::string& l) { return l.rfind("text:", 0) == 0; });
  };
  std::vector<double> total, stop, transcription, delivery;
  for (auto _ : state) {
    if (!take.startTake()) {
      state.SkipWithError("the take did not start");
      break;
    }
    take.play(speech);
    const auto before = texts();
    const auto keyUp = Steady::now();
    take.controller->stopRecording(true);
    if (!take.pumpUntil([&] { return texts() > before; }, 60)) {
      state.SkipWithError("no text reached the field");
      break;
    }
    const auto inField = Steady::now();
    state.SetIterationTime(ms(keyUp, inField) / 1e3);
    total.push_back(ms(keyUp, inField));
    stop.push_back(ms(keyUp, captured));
    transcription.push_back(ms(captured, delivered));
    delivery.push_back(ms(delivered, inField));
    take.pumpFor(1); // the panel closes 0.8 s after delivery
  }
  Log::setSink({});
  for (auto& [name, values] :
       {std::pair{"total", &total}, std::pair{"stop", &stop},
        std::pair{"transcription", &transcription}, std::pair{"delivery", &delivery}}) {
    state.counters[std::string(name) + "_p50_ms"] = percentile(*values, 0.5);
    state.counters[std::string(name) + "_p95_ms"] = percentile(*values, 0.95);
  }
  state.SetLabel("engine=" + engineOf(take.folder.path() / "cmdfn-trace.log"));
}
BENCHMARK(BM_KeyUpToTextInField)
    ->Iterations(orv::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
