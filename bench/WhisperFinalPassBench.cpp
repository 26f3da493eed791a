// The Whisper final pass on a random-weight model of the base shape, made at start; the
// real-time factor ("rtf") is the pass's wall time over the take's length.
//
// Random weights decode meaningless text whose length follows no rule: a window may run to its
// 220-token limit, end early, or move on by a few seconds only, and with fallback on it is
// decoded again at every raised temperature. BM_FinalPass (the layer as the store runs it) is
// therefore a rough upper bound. BM_SpeechPacedPass runs whisper.cpp with the same parameters
// but decodes at a speaker's pace (4 tokens a second of audio, one window per take), the cost
// a real model has on real speech.
#include "app/dictation/transcription/WhisperFinalPass.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperParameterMapping.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include "bench/BenchAudio.h"
#include "bench/BenchOnce.h"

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

using orv::bench::voiceTake;

void BM_FinalPass(benchmark::State& state) {
  recognizer(1, true); // quietens whisper.cpp's own log before anything else runs
  double seconds = double(state.range(0));
  auto model = recognizer(int(state.range(1)), state.range(2) != 0);
  auto bytes = voiceTake(seconds);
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

struct PacedModel {
  whisper_context* context = nullptr;
  whisper_state* state = nullptr;
  explicit PacedModel(const fs::path& file) {
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    context = whisper_init_from_file_with_params_no_state(file.c_str(), params);
    state = context ? whisper_init_state(context) : nullptr;
    if (!state)
      std::abort();
  }
};

void BM_SpeechPacedPass(benchmark::State& state) {
  static PacedModel model(baseModel());
  double seconds = double(state.range(0));
  int threads = int(state.range(1));
  auto bytes = voiceTake(seconds);
  auto options = finalPassOptions(state.range(3) != 0);
  whisper_full_params params = orv::WhisperParameterMapping::fullParams(options, threads);
  params.single_segment = true;
  params.no_timestamps = true;
  params.max_tokens = int(std::ceil(4 * seconds));
  for (auto _ : state) {
    auto samples =
        orv::WhisperModelStore::trimSilence(orv::WhisperFinalPass::samples16k(bytes, 24000), 16000);
    params.audio_ctx = state.range(2)
                           ? orv::WhisperParameterMapping::audioContext(
                                 samples.size(), whisper_model_n_audio_ctx(model.context))
                           : 0;
    if (whisper_full_with_state(model.context, model.state, params, samples.data(),
                                int(samples.size())) != 0)
      state.SkipWithError("whisper.cpp failed");
  }
  state.counters["rtf"] = benchmark::Counter(
      seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpeechPacedPass)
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
BENCHMARK(BM_Load)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(3));

// The key-down warm-up: 3 s of silence, English, no prompt.
void BM_WarmUp(benchmark::State& state) {
  auto model = recognizer(int(state.range(0)), true);
  std::vector<float> silence(48000, 0.0f);
  auto options = finalPassOptions(true);
  orv::Cancellable cancel;
  for (auto _ : state)
    benchmark::DoNotOptimize(model->transcribe(orv::WhisperUser::warmUp, silence, options, cancel));
}
BENCHMARK(BM_WarmUp)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(3));

} // namespace
