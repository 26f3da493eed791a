#include "platform/audio/AudioFileWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace orv;

// One minute of a meeting track (16 kHz mono, 32 kbit/s AAC) written in 100 ms buffers, as the
// capture writes it, plain (the index at the end) or fragmented (a fragment a second, each
// flushed to the file as it is cut). Counters: bytes of the file per minute of audio.
void BM_TrackMinute(benchmark::State& state) {
  const bool fragmented = state.range(0) != 0;
  const fs::path folder =
      fs::temp_directory_path() / ("orv-bench-fragments-" + std::to_string(getpid()));
  fs::create_directories(folder);
  AudioFileSettings settings;
  settings.sampleRate = 16000;
  settings.bitRate = 32000;
  settings.fragmented = fragmented;
  PcmBuffer tenth = PcmBuffer::make({16000, 1}, 1600);
  tenth.frameLength = 1600;
  for (size_t i = 0; i < 1600; ++i) // speech-like: a tone under a slow swell
    tenth.channels[0][i] =
        0.3f * std::sin(float(i) * 0.17f) * (0.6f + 0.4f * std::sin(float(i) * 0.004f));
  double bytes = 0;
  for (auto _ : state) {
    const fs::path file = folder / "track.m4a";
    auto writer = AudioFileWriter::open(file, settings);
    for (int i = 0; i < 600; ++i)
      writer->write(tenth);
    writer->close();
    bytes = double(fs::file_size(file));
    fs::remove(file);
  }
  state.counters["bytes_per_minute"] = bytes;
  state.SetLabel(fragmented ? "fragmented" : "plain");
  fs::remove_all(folder);
}
BENCHMARK(BM_TrackMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
