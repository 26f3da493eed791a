// Key-up to text on the Whisper path for 5, 10 and 30 s takes, on a random-weight model of the
// base shape made at start: the final pass as the live transcriber runs it at key-up (the take's
// 24 kHz bytes copied and converted to 16 kHz, the store's silence trim and decoding options,
// the worker and the hops back to the main executor), split into its stages:
//
//   before_ms   key-up to the recogniser starting on the worker: copy, 24 -> 16 kHz, trim, hops
//   mel_ms      whisper.cpp's log-mel spectrogram of the trimmed take
//   encode_ms   the encoder, every window (with each window's first decoder step)
//   decode_ms   the decoder, every window and temperature
//   after_ms    the recogniser's end to the text on the main executor
//   windows, fallbacks, tokens: whisper.cpp's windows, temperature retries, decoder steps
//   resample_ms, trim_ms: the conversion and the trim alone, for their share of before_ms
//   budget_ms   how long the pill waits for this pass (1.5 s + 25 ms a captured second); a
//               slower pass is dropped for the take file's recognition
//
// decode:0 decodes at a speaker's pace (4 tokens a second of audio, one window per take, no
// timestamps) with the store's temperature retries, which random weights always take (each
// window is decoded at 0, 0.5 and 1.0); decode:1 is the same pace without retries, what a real
// model has on clear speech; decode:2 runs the store's options unchanged, where random weights
// decode meaningless text of no set length (up to 220 tokens a window, windows that move on by
// a few seconds only, retries at every raised temperature). The stop of the recorder before
// the pass is measured by orv_bench_delivery_latency.
#include "app/dictation/transcription/OnDeviceRelease.h"
#include "app/dictation/transcription/WhisperFinalPass.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperParameterMapping.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include "bench/BenchAudio.h"
#include "bench/BenchOnce.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <type_traits>
#include <unistd.h>
#include <whisper.h>

namespace {
namespace fs = std::filesystem;
using orv::test::RandomWhisperModel;
using Steady = std::chrono::steady_clock;

double ms(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Folder {
  fs::path path = fs::temp_directory_path() / ("orv-whisper-keyup-" + std::to_string(::getpid()));
  fs::path model = path / "ggml-base.bin";
  Folder() {
    fs::create_directories(path);
    RandomWhisperModel::write(model, RandomWhisperModel::Shape::base);
  }
  ~Folder() { fs::remove_all(path); }
};

Folder& folder() {
  static Folder f;
  return f;
}

void quiet(ggml_log_level, const char*, void*) {}

// Where one pass's time went.
struct Stages {
  Steady::time_point start, melEnd, end;
  double encodeMs = 0;
  int windows = 0, fallbacks = 0, tokens = 0;
};

// whisper.cpp's callbacks as stage marks: the encoder starts each window, the window's first
// logits end its encoding, and a decode that starts again from no tokens within a window is a
// temperature retry.
struct Probe {
  Stages* stages = nullptr;
  Steady::time_point encodeStart;
  bool encoding = false;

  void install(whisper_full_params& p) {
    p.encoder_begin_callback = [](whisper_context*, whisper_state*, void* self) {
      auto* probe = static_cast<Probe*>(self);
      probe->encodeStart = Steady::now();
      probe->encoding = true;
      ++probe->stages->windows;
      return true;
    };
    p.encoder_begin_callback_user_data = this;
    p.logits_filter_callback = [](whisper_context*, whisper_state*, const whisper_token_data*,
                                  int tokens, float*, void* self) {
      auto* probe = static_cast<Probe*>(self);
      if (probe->encoding) {
        probe->stages->encodeMs += ms(probe->encodeStart, Steady::now());
        probe->encoding = false;
      } else if (tokens == 0) {
        ++probe->stages->fallbacks;
      }
      ++probe->stages->tokens;
    };
    p.logits_filter_callback_user_data = this;
  }
};

// whisper.cpp on the store's options, with its stages timed: the mel is made first, then the
// pass runs on it (whisper_full with no samples uses the state's mel), which is what
// whisper_full does with the samples itself.
class ProbedRecognizer final : public orv::WhisperRecognizer {
public:
  explicit ProbedRecognizer(const fs::path& file) {
    whisper_log_set(&quiet, nullptr);
    ggml_log_set(&quiet, nullptr);
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    context_ = whisper_init_from_file_with_params_no_state(file.c_str(), params);
    state_ = context_ ? whisper_init_state(context_) : nullptr;
    if (!state_)
      std::abort();
  }
  ~ProbedRecognizer() override {
    whisper_free_state(state_);
    whisper_free(context_);
  }

  enum class Decode { paced, pacedWithoutRetries, store };
  Decode decode = Decode::paced;
  Stages stages;

  std::vector<orv::WhisperResult> transcribe(orv::WhisperUser, const std::vector<float>& samples,
                                             const orv::WhisperDecodingOptions& options,
                                             const orv::Cancellable&) override {
    stages = {};
    stages.start = Steady::now();
    // As many as the application uses: four on two cores would spin at every barrier.
    const int threads = orv::WhisperCppRecognizer::defaultThreads();
    whisper_full_params p = orv::WhisperParameterMapping::fullParams(options, threads);
    p.audio_ctx = orv::WhisperParameterMapping::audioContext(samples.size(),
                                                             whisper_model_n_audio_ctx(context_));
    if (decode == Decode::pacedWithoutRetries)
      p.temperature_inc = 0;
    if (decode != Decode::store) {
      p.single_segment = true;
      p.no_timestamps = true;
      p.max_tokens = int(std::ceil(4.0 * double(samples.size()) / 16000.0));
    }
    Probe probe{&stages};
    probe.install(p);
    if (whisper_pcm_to_mel_with_state(context_, state_, samples.data(), int(samples.size()),
                                      threads) != 0)
      throw std::runtime_error("mel failed");
    stages.melEnd = Steady::now();
    if (whisper_full_with_state(context_, state_, p, nullptr, 0) != 0)
      throw std::runtime_error("whisper.cpp failed");
    std::vector<orv::WhisperResult> results;
    for (int i = 0; i < whisper_full_n_segments_from_state(state_); ++i)
      results.push_back({whisper_full_get_segment_text_from_state(state_, i)});
    stages.end = Steady::now();
    // Random weights may decode nothing readable; the pass needs some text to succeed.
    results.push_back({"text"});
    return results;
  }
  const orv::WhisperTokenizer* tokenizer() const override { return nullptr; }
  const std::vector<std::string>& supportedLanguages() const override { return languages_; }

private:
  whisper_context* context_ = nullptr;
  whisper_state* state_ = nullptr;
  std::vector<std::string> languages_{"en"};
};

// A ready store on a serial "main" executor and its own worker, as the application has them.
struct Layer {
  orv::WorkerPool main{1};
  orv::WorkerPool worker{2};
  orv::SettingsStore settings{folder().path / "settings.json"};
  orv::TakeVocabulary vocabulary;
  orv::WhisperModelDisk disk =
      orv::WhisperModelDisk::make(folder().path / "WhisperModels", "owner/repo", "base");
  std::shared_ptr<ProbedRecognizer> recognizer;
  std::unique_ptr<orv::WhisperModelStore> store;

  Layer() {
    fs::create_directories(disk.modelFolder);
    std::ofstream(disk.modelFile()) << "model";
    disk.markComplete();
    recognizer = std::make_shared<ProbedRecognizer>(folder().model);
    orv::WhisperModelStore::Environment e;
    e.main = &main;
    e.worker = &worker;
    e.clock = &orv::Clock::system();
    e.settings = &settings;
    e.vocabulary = &vocabulary;
    e.locale = [] { return orv::SpeechLocale{"en_US"}; };
    e.loader = [this](const fs::path&) -> std::shared_ptr<orv::WhisperRecognizer> {
      return recognizer;
    };
    e.disk = [this] { return disk; };
    e.download = [](const orv::WhisperModelDisk&, orv::WhisperModelDownload::Progress,
                    orv::WhisperModelDownload::Done done) {
      done(orv::WhisperModelFailure::download);
    };
    store = std::make_unique<orv::WhisperModelStore>(std::move(e));
    onMain([this] { store->prepare(); });
    while (!onMain([this] { return store->isReady(); }))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~Layer() {
    onMain([this] { store.reset(); });
  }

  template <class F> std::invoke_result_t<F> onMain(F f) {
    std::packaged_task<std::invoke_result_t<F>()> task(std::move(f));
    auto result = task.get_future();
    main.post([&task] { task(); });
    return result.get();
  }
};

Layer& layer() {
  static Layer l;
  return l;
}

using orv::bench::voiceTake;

void BM_KeyUpToText(benchmark::State& state) {
  Layer& l = layer();
  double seconds = double(state.range(0));
  l.recognizer->decode = ProbedRecognizer::Decode(state.range(1));
  auto bytes = voiceTake(seconds);
  orv::WhisperTakeAudio audio(int64_t(bytes.size()));
  audio.append({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  std::map<std::string, double> sums;
  for (auto _ : state) {
    std::promise<Steady::time_point> answered;
    Steady::time_point keyUp = Steady::now();
    l.main.post([&] {
      // The live transcriber's deadline, lifted so that a slow pass is still measured whole.
      orv::WhisperFinalPass::run(l.store.get(), audio, "en", 600, l.main, orv::Clock::system(),
                                 [&](orv::Outcome<orv::WhisperFinalPass::Result> result) {
                                   if (!result.ok())
                                     std::abort();
                                   answered.set_value(Steady::now());
                                 });
    });
    Steady::time_point text = answered.get_future().get();
    const Stages& s = l.recognizer->stages;
    sums["before_ms"] += ms(keyUp, s.start);
    sums["mel_ms"] += ms(s.start, s.melEnd);
    sums["encode_ms"] += s.encodeMs;
    sums["decode_ms"] += ms(s.melEnd, s.end) - s.encodeMs;
    sums["after_ms"] += ms(s.end, text);
    sums["windows"] += s.windows;
    sums["fallbacks"] += s.fallbacks;
    sums["tokens"] += s.tokens;

    state.PauseTiming();
    auto t0 = Steady::now();
    auto samples = orv::WhisperFinalPass::samples16k(bytes, 24000);
    auto t1 = Steady::now();
    benchmark::DoNotOptimize(orv::WhisperModelStore::trimSilence(samples, 16000));
    sums["resample_ms"] += ms(t0, t1);
    sums["trim_ms"] += ms(t1, Steady::now());
    state.ResumeTiming();
  }
  for (auto& [name, sum] : sums)
    state.counters[name] = sum / double(state.iterations());
  state.counters["budget_ms"] = 1000 * orv::OnDeviceRelease::deadlineSeconds(seconds);
}
BENCHMARK(BM_KeyUpToText)
    ->ArgNames({"seconds", "decode"})
    ->ArgsProduct({{5, 10, 30}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(orv::bench::repetitions(5)) // the machine is shared: read the medians
    ->ReportAggregatesOnly(true);

// Resident memory in MB, from /proc.
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// A decoding state made, and the first pass on it against a pass on a state already used: what
// the first take after launch pays when the final pass's state is made at its first use.
void BM_DecodingState(benchmark::State& state) {
  whisper_log_set(&quiet, nullptr);
  ggml_log_set(&quiet, nullptr);
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = false;
  whisper_context* context =
      whisper_init_from_file_with_params_no_state(folder().model.c_str(), params);
  auto bytes = voiceTake(10);
  auto samples =
      orv::WhisperModelStore::trimSilence(orv::WhisperFinalPass::samples16k(bytes, 24000), 16000);
  auto options = orv::WhisperModelStore::decodingOptions("en", {});
  whisper_full_params p = orv::WhisperParameterMapping::fullParams(
      options, orv::WhisperCppRecognizer::defaultThreads());
  p.audio_ctx = orv::WhisperParameterMapping::audioContext(samples.size(),
                                                           whisper_model_n_audio_ctx(context));
  p.single_segment = true;
  p.no_timestamps = true;
  p.max_tokens = 40;
  p.temperature_inc = 0; // the same work in both passes
  double makeMs = 0, firstMs = 0, secondMs = 0, madeMb = 0, memoryMb = 0;
  for (auto _ : state) {
    double before = residentMb();
    auto t0 = Steady::now();
    whisper_state* s = whisper_init_state(context);
    auto t1 = Steady::now();
    madeMb += residentMb() - before;
    whisper_full_with_state(context, s, p, samples.data(), int(samples.size()));
    auto t2 = Steady::now();
    memoryMb += residentMb() - before;
    whisper_full_with_state(context, s, p, samples.data(), int(samples.size()));
    auto t3 = Steady::now();
    whisper_free_state(s);
    makeMs += ms(t0, t1);
    firstMs += ms(t1, t2);
    secondMs += ms(t2, t3);
  }
  double n = double(state.iterations());
  state.counters["make_ms"] = makeMs / n;
  state.counters["first_pass_ms"] = firstMs / n;
  state.counters["warm_pass_ms"] = secondMs / n;
  state.counters["made_mb"] = madeMb / n;    // resident once made
  state.counters["state_mb"] = memoryMb / n; // resident after its first pass
  whisper_free(context);
}
BENCHMARK(BM_DecodingState)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(5));

} // namespace
