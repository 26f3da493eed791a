// The Whisper final pass on a random-weight model of the base shape, made at start. Random
// weights decode meaningless text and fall back at every window when fallback is on, so the
// runs without fallback are the nearer picture of a real model; the real-time factor ("rtf")
// is the pass's wall time over the take's length.
#include "app/dictation/transcription/WhisperFinalPass.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using orv::WhisperCppRecognizer;
using orv::test::RandomWhisperModel;

struct BaseModel {
  fs::path folder = fs::temp_directory_path() / ("orv-whisper-bench-" + std::to_string(::getpid()));
  fs::path file = folder / "ggml-base.bin";
  BaseModel() {
    fs::create_directories(folder);
    RandomWhisperModel::write(file, RandomWhisperModel::Shape::base);
  }
  ~BaseModel() { fs::remove_all(folder); }
};

const fs::path& baseModel() {
  static BaseModel model;
  return model.file;
}

std::shared_ptr<WhisperCppRecognizer> recognizer(int threads, bool sized) {
  static std::map<std::pair<int, bool>, std::shared_ptr<WhisperCppRecognizer>> loaded;
  auto& r = loaded[{threads, sized}];
  if (!r)
    r = WhisperCppRecognizer::load(baseModel(), {threads, sized});
  return r;
}

// The store's decoding options, with or without its temperature fallback.
orv::WhisperDecodingOptions finalPassOptions(bool fallback) {
  auto o = orv::WhisperModelStore::decodingOptions("en", {});
  if (!fallback)
    o.temperatureFallbackCount = 0;
  return o;
}

// A voice-like take as the recorder keeps it (16-bit, 24 kHz): a few harmonics under a
// syllable-rate envelope, with a little noise.
std::vector<uint8_t> take(double seconds) {
  std::vector<uint8_t> bytes(size_t(seconds * 24000) * 2);
  uint32_t x = 1;
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    double t = double(i) / 24000.0;
    double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
    double voice = std::sin(2 * M_PI * 140 * t) + 0.5 * std::sin(2 * M_PI * 280 * t) +
                   0.25 * std::sin(2 * M_PI * 560 * t);
    x = x * 1664525u + 1013904223u;
    double v = 0.2 * envelope * voice + 0.01 * (double(x >> 8) / double(1 << 24) - 0.5);
    auto sample = int16_t(v * 32767);
    std::memcpy(bytes.data() + 2 * i, &sample, 2);
  }
  return bytes;
}

void BM_FinalPass(benchmark::State& state) {
  double seconds = double(state.range(0));
  auto model = recognizer(int(state.range(1)), state.range(2) != 0);
  auto bytes = take(seconds);
  auto options = finalPassOptions(state.range(3) != 0);
  orv::Cancellable cancel;
  // What the pass does with a take: 24 kHz to 16 kHz, the silence trim, the recogniser.
  for (auto _ : state) {
    auto samples =
        orv::WhisperModelStore::trimSilence(orv::WhisperFinalPass::samples16k(bytes, 24000), 16000);
    benchmark::DoNotOptimize(
        model->transcribe(orv::WhisperUser::finalPass, samples, options, cancel));
  }
  state.counters["rtf"] = benchmark::Counter(
      seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FinalPass)
    ->ArgNames({"seconds", "threads", "sized", "fallback"})
    ->ArgsProduct({{5, 10, 30}, {2, 4}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_Load(benchmark::State& state) {
  const auto& file = baseModel();
  for (auto _ : state)
    benchmark::DoNotOptimize(WhisperCppRecognizer::load(file, {int(state.range(0)), true}));
}
BENCHMARK(BM_Load)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The key-down warm-up: 3 s of silence, English, no prompt.
void BM_WarmUp(benchmark::State& state) {
  auto model = recognizer(int(state.range(0)), true);
  std::vector<float> silence(48000, 0.0f);
  auto options = finalPassOptions(true);
  orv::Cancellable cancel;
  for (auto _ : state)
    benchmark::DoNotOptimize(model->transcribe(orv::WhisperUser::warmUp, silence, options, cancel));
}
BENCHMARK(BM_WarmUp)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
