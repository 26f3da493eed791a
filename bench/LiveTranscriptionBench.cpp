// The live analyser and a take's file path, on a random-weight model of the base shape made at
// start. Random weights decode almost no words, so these are the encoder-bound costs; real
// speech adds the decoding of its words.
//
// BM_LiveWindow decodes one analyser window as the live analysis does: its first decode starts
// when half a second of speech has come, so the first partial appears 500 ms + the decode of a
// 0.5 s window after the onset ("first_partial_ms"); later updates come every half second or
// every decode, whichever is longer ("update_ms"). BM_TakeFile transcribes a 10 s take file
// with each engine of the file chain: Whisper's final pass, the analyser (timed words) and the
// system recogniser (pocketsphinx, its general model).
#include "app/dictation/transcription/LegacyFileRecognizer.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/whisper/WhisperAudioFile.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <future>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using orv::test::RandomWhisperModel;

struct Files {
  fs::path folder = fs::temp_directory_path() / ("orv-live-bench-" + std::to_string(::getpid()));
  fs::path model = folder / "ggml-base.bin";
  fs::path take = folder / "take.wav";
  Files() {
    fs::create_directories(folder);
    RandomWhisperModel::write(model, RandomWhisperModel::Shape::base);
    // Ten seconds of espeak-ng speech, as 24 kHz mono (the take's rate).
    std::string text = "hello world this is a test of the dictation take and its file path";
    std::system(("espeak-ng -w '" + (folder / "speech.wav").string() + "' '" + text +
                 "' && ffmpeg -loglevel error -y -stream_loop -1 -i '" +
                 (folder / "speech.wav").string() + "' -t 10 -ar 24000 -ac 1 '" + take.string() +
                 "'")
                    .c_str());
  }
  ~Files() { fs::remove_all(folder); }
};

const Files& files() {
  static Files f;
  return f;
}

std::shared_ptr<orv::WhisperRecognizer> model() {
  static auto m =
      std::shared_ptr<orv::WhisperRecognizer>(orv::WhisperCppRecognizer::load(files().model));
  return m;
}

std::vector<float> speech16k(double seconds) {
  auto all = orv::WhisperAudioFile::load(files().take);
  all.resize(std::min(all.size(), size_t(seconds * 16000)));
  return all;
}

void BM_LiveWindow(benchmark::State& state) {
  double seconds = double(state.range(0)) / 1000.0;
  auto m = model();
  auto samples = speech16k(seconds);
  auto options = orv::whisperAnalyserDecoding(*m, "en", {"Orvindle"});
  orv::Cancellable cancel;
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(m->transcribe(orv::WhisperUser::analyser, samples, options, cancel));
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  double decode = total / double(state.iterations());
  if (state.range(0) == 500)
    state.counters["first_partial_ms"] = 500.0 + decode;
  else
    state.counters["update_ms"] = std::max(500.0, decode);
}
BENCHMARK(BM_LiveWindow)
    ->ArgName("window_ms")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(3));

void BM_TakeFile(benchmark::State& state) {
  int engine = int(state.range(0));
  auto m = model();
  orv::WorkerPool worker(1);
  orv::WhisperSpeechAnalyzer analyzer([m] { return m; }, &orv::whisperAnalyserDecoding, worker);
  orv::PocketSphinxSpeechSystem sphinx;
  orv::ManualClock timeouts;
  orv::LegacyFileRecognizer legacy(sphinx, timeouts);
  auto options = orv::WhisperModelStore::decodingOptions("en", {});
  for (auto _ : state) {
    std::promise<void> done;
    switch (engine) {
    case 0: { // Whisper: load, silence trim, final-pass options
      auto samples =
          orv::WhisperModelStore::trimSilence(orv::WhisperAudioFile::load(files().take), 16000);
      m->transcribe(orv::WhisperUser::finalPass, samples, options, orv::Cancellable{});
      done.set_value();
      break;
    }
    case 1:
      analyzer.analyzeFile(files().take, {{"en_US"}, {}, true, {}},
                           [&](const orv::SpeechAnalyzer::Event& e) {
                             if (e.ended)
                               done.set_value();
                           });
      break;
    default:
      legacy.transcribeWithLegacyRecognizer(
          files().take, {"en_US"}, {},
          [&](orv::LegacyFileRecognizer::Result) { done.set_value(); });
    }
    done.get_future().wait();
  }
  state.SetLabel(engine == 0   ? "whisper"
                 : engine == 1 ? "speechAnalyzer"
                               : "legacySpeechRecognizer");
}
BENCHMARK(BM_TakeFile)
    ->ArgName("engine")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(2));

} // namespace
