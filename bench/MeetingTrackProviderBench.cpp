// One 30 s window of a meeting track through the on-device provider, on a random-weight tiny
// Whisper model: file read, analyser decode and segmenting, as the window transcriber runs it.
// Random weights decode meaningless text of no fixed length (up to the token limit, with
// temperature fallback), so the figure is a rough upper bound for the tiny shape.
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "bench/BenchAudio.h"
#include "bench/BenchOnce.h"
#include "platform/speech/ScriptedSpeechSystem.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperSpeechAnalyzer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace {

using namespace orv;
namespace fs = std::filesystem;

void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.put(char((value >> (8 * i)) & 0xff));
}

// A voice-like mono 16 kHz 16-bit WAV: a few harmonics under a syllable-rate envelope.
void writeVoiceWindow(const fs::path& file, double seconds) {
  const uint32_t rate = 16000;
  const auto frames = uint32_t(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  putLittleEndian(out, 36 + frames * 2, 4);
  out.write("WAVEfmt ", 8);
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2); // PCM
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, rate, 4);
  putLittleEndian(out, rate * 2, 4);
  putLittleEndian(out, 2, 2);
  putLittleEndian(out, 16, 2);
  out.write("data", 4);
  putLittleEndian(out, frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    double t = double(i) / rate;
    double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
    double voice = std::sin(2 * M_PI * 140 * t) + 0.5 * std::sin(2 * M_PI * 280 * t);
    putLittleEndian(out, uint16_t(int16_t(0.2 * envelope * voice * 32767)), 2);
  }
}

void thirtySecondWindow(benchmark::State& state) {
  const fs::path folder = bench::scratch("orv-track-provider-bench");
  const fs::path window = folder / "window-0.wav";
  writeVoiceWindow(window, orv::bench::sized(30.0, 3.0));
  auto model = std::shared_ptr<WhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny()));
  WorkerPool worker(1);
  WhisperSpeechAnalyzer analyzer([model] { return model; }, &whisperAnalyserDecoding, worker);
  ManualClock clock;
  SettingsStore settings(folder / "settings.json");
  ScriptedSpeechSystem speech;
  OnDeviceTranscriber::Environment e{
      &clock,  &clock,    &settings, nullptr,
      &speech, &analyzer, &clock,    [] { return SpeechLocale{"en_US"}; }};
  OnDeviceTranscriber transcriber(e);
  OnDeviceMeetingTrackProvider provider(transcriber, settings);
  size_t segments = 0;
  bool failed = false;
  for (auto _ : state) {
    bool finished = false;
    provider.transcribe(window, Cancellable(), [&](Outcome<std::vector<MeetingSegment>> o) {
      failed = !o.ok();
      segments = o.ok() ? o.value().size() : 0;
      finished = true;
    });
    while (!finished) {
      clock.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  state.counters["segments"] = double(segments);
  state.counters["failed"] = failed ? 1 : 0;
  fs::remove_all(folder);
}
BENCHMARK(thirtySecondWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(orv::bench::iterations(3));

} // namespace

BENCHMARK_MAIN();
