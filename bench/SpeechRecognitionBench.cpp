// Recognition time per second of audio, with the general US English model: a file of spoken
// text (espeak-ng, made at start), decoded whole, and the same audio fed as the recorder's
// 100 ms buffers at 24 kHz.
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/SpeechAudioFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct Audio {
  fs::path wav;
  std::vector<float> samples24k;
  double seconds = 0;
  Audio() {
    fs::path folder =
        fs::temp_directory_path() / ("orv-speech-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    wav = folder / "speech.wav";
    std::string text = "the quick brown fox jumps over the lazy dog while the meeting notes are "
                       "written down and sent to everyone on the team before lunch";
    std::system(("espeak-ng -w '" + wav.string() + "' '" + text + "'").c_str());
    auto pcm = orv::SpeechAudioFile::read16kMono(wav);
    if (!pcm)
      std::abort();
    seconds = double(pcm->size()) / 16000.0;
    // 16 kHz to 24 kHz by linear steps: enough to shape buffers like the recorder's.
    samples24k.resize(pcm->size() * 3 / 2);
    for (size_t i = 0; i < samples24k.size(); ++i)
      samples24k[i] = float((*pcm)[std::min(pcm->size() - 1, i * 2 / 3)]) / 32768.0f;
  }
};

Audio& audio() {
  static Audio a;
  return a;
}

orv::SpeechRecognizer::ResultHandler finalInto(std::promise<void>& done) {
  return [&done](const auto& result, const auto& error) {
    if (error || (result && result->isFinal))
      done.set_value();
  };
}

// Loads the decoder outside the timing: the first task of a recogniser loads it.
void warmUp(orv::PocketSphinxRecognizer& recognizer) {
  std::promise<void> done;
  recognizer.startFileTask(audio().wav, {}, finalInto(done));
  done.get_future().wait();
}

void BM_FileRecognition(benchmark::State& state) {
  orv::PocketSphinxRecognizer recognizer({"en_US"});
  warmUp(recognizer);
  for (auto _ : state) {
    std::promise<void> done;
    recognizer.startFileTask(audio().wav, {}, finalInto(done));
    done.get_future().wait();
  }
  state.counters["audio_s"] = audio().seconds;
  state.counters["s_per_audio_s"] = benchmark::Counter(
      audio().seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FileRecognition)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LiveBuffers(benchmark::State& state) {
  orv::PocketSphinxRecognizer recognizer({"en_US"});
  warmUp(recognizer);
  const auto& samples = audio().samples24k;
  for (auto _ : state) {
    std::promise<void> done;
    auto request = std::make_shared<orv::SpeechAudioBufferRequest>();
    auto task = recognizer.startTask(request, finalInto(done));
    for (size_t at = 0; at < samples.size(); at += 2400)
      request->append(samples.data() + at, std::min<size_t>(2400, samples.size() - at), 24000);
    request->endAudio();
    done.get_future().wait();
  }
  state.counters["s_per_audio_s"] = benchmark::Counter(
      audio().seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveBuffers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
