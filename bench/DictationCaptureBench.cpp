#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/capture/DictationAudioWriter.h"
#include "base/ManualClock.h"
#include "bench/BenchAudio.h"
#include "platform/audio/ScriptedAudioSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace orv;

using bench::scratch;
using bench::tone;

// One 10 ms device buffer through the capture callback: copy, convert to 24 kHz mono, encode
// into the take file and two overlapping segment files, meter, 16-bit copy.
void BM_CaptureCallbackPerBuffer(benchmark::State& state) {
  AudioFormat format{double(state.range(0)), uint32_t(state.range(1))};
  auto folder = scratch();
  auto writer =
      DictationAudioWriter::create(folder / "take.m4a", AudioRecorderService::recordingSettings());
  writer->openSegment(0, folder / "s0.m4a");
  writer->openSegment(1, folder / "s1.m4a");
  writer->setOnPCM([](const std::vector<uint8_t>& d) { benchmark::DoNotOptimize(d.data()); });
  // A continuous second of tone, handed over in 10 ms steps.
  const size_t step = size_t(format.sampleRate / 100);
  auto data = tone(format, step * 100);
  size_t at = 0;
  for (auto _ : state) {
    SampleBuffer buffer{format, SampleEncoding::float32,
                        reinterpret_cast<const uint8_t*>(data.data() + at * format.channels),
                        step * format.channels * sizeof(float)};
    writer->captureOutput(buffer);
    at = (at + step) % (step * 100);
  }
  writer->stop();
  fs::remove_all(folder);
  state.SetLabel(std::to_string(state.range(0)) + " Hz, " + std::to_string(state.range(1)) +
                 " ch, 10 ms");
}
BENCHMARK(BM_CaptureCallbackPerBuffer)->Args({48000, 2})->Args({44100, 1})->Args({24000, 1});

// From the stop to the take file and the open segment files being complete on disk, after a
// take of `range(0)` seconds with two segments open.
void BM_StopToFileClosed(benchmark::State& state) {
  AudioFormat format{48000, 2};
  auto data = tone(format, 480);
  SampleBuffer buffer{format, SampleEncoding::float32,
                      reinterpret_cast<const uint8_t*>(data.data()), data.size() * sizeof(float)};
  auto folder = scratch();
  for (auto _ : state) {
    state.PauseTiming();
    auto writer = DictationAudioWriter::create(folder / "take.m4a",
                                               AudioRecorderService::recordingSettings());
    writer->openSegment(0, folder / "s0.m4a");
    writer->openSegment(1, folder / "s1.m4a");
    for (int64_t i = 0; i < state.range(0) * 100; ++i)
      writer->captureOutput(buffer);
    state.ResumeTiming();
    writer->finishAllSegments();
    writer->stop();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_StopToFileClosed)->Arg(5)->Arg(60)->Unit(benchmark::kMillisecond);

// The recorder's whole stop on the manual clock (its fixed 40 ms wait for late buffers is not
// slept): final segment, writer and capture stopped, take file closed and read back.
void BM_RecorderStopToResult(benchmark::State& state) {
  auto folder = scratch();
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioSource mic;
  mic.name = "mic";
  mic.format = {48000, 2};
  audio.setSources({mic});
  audio.setDefaultSourceName("mic");
  SettingsStore settings(folder / "settings.json");
  settings.set("micPermissionGranted", true);
  AudioInputDeviceManager devices(audio, settings, clock);
  DictationSoundPlayer player;
  AudioRecorderService recorder(
      AudioRecorderService::Environment{devices, settings, clock, clock, player, folder});
  auto data = tone(mic.format, 4800); // 0.1 s
  for (auto _ : state) {
    state.PauseTiming();
    recorder.startRecording([](auto) {});
    for (int64_t i = 0; i < state.range(0) * 10; ++i) {
      audio.feed(data);
      clock.advanceSeconds(0.1);
    }
    state.ResumeTiming();
    bool done = false;
    recorder.stopRecording([&](auto r) {
      benchmark::DoNotOptimize(r);
      done = true;
    });
    clock.advanceSeconds(0.04);
    if (!done)
      state.SkipWithError("stop did not finish");
    state.PauseTiming();
    recorder.deleteRecordingFile();
    clock.advanceSeconds(1);
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_RecorderStopToResult)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
