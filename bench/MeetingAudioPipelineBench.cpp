// BM_FeedAppend hands the feed 10 ms capture buffers (48 kHz stereo, the usual device format)
// and reports the longest append ("worst_us"): the whole append runs under the feed's lock, so
// that is the worst time a capture thread holds it. BM_TrackRealTimeFactor runs both tracks of
// a 30 s meeting through a transcriber (the whisper analyser on a random-weight tiny model, two
// worker threads) and a diariser each, and reports wall time over audio time per track
// ("rtf"). Random weights decode meaningless text; real speech costs about the same encoder
// time.
#include "app/meetings/live/MeetingAudioFeed.h"
#include "app/meetings/live/MeetingFluidDiariser.h"
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperSpeechAnalyzer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace orv;

PcmBuffer captureBuffer(size_t index) {
  auto b = PcmBuffer::make({48000, 2}, 480);
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < 480; ++i)
      b.channels[c][i] = 0.2f * std::sin(float(index * 480 + i) * 0.05f);
  b.frameLength = 480;
  return b;
}

void BM_FeedAppend(benchmark::State& state) {
  auto feed = MeetingAudioFeed::create();
  feed->setHandler([](const MeetingAudioChunk&) {});
  auto buffer = captureBuffer(0);
  double worst = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    feed->append(buffer, MeetingTrack::system);
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    worst = std::max(worst, us);
  }
  feed->finish();
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_FeedAppend);

void BM_TrackRealTimeFactor(benchmark::State& state) {
  auto model = std::shared_ptr<WhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny(), {1}));
  WorkerPool worker(2);
  WhisperSpeechAnalyzer analyzer([&] { return model; }, &test::RandomWhisperModel::decoding,
                                 worker);
  const double seconds = orv::bench::sized(30.0, 3.0);
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> tracks;
    for (MeetingTrack track : {MeetingTrack::microphone, MeetingTrack::system})
      tracks.emplace_back([&, track] {
        auto transcriber =
            MeetingStreamingTranscriber::onDevice(track, {}, analyzer, SpeechLocale{"en_US"});
        auto diariser =
            MeetingFluidDiariser::onDevice(track, nullptr, MeetingFluidDiariserEngine::shared());
        transcriber->start();
        for (size_t i = 0; i < size_t(seconds * 10); ++i) {
          std::vector<float> samples(1600);
          for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = 0.3f * std::sin(float(i * 1600 + k) *
                                         (track == MeetingTrack::system ? 0.07f : 0.03f));
          MeetingAudioChunk chunk{track, std::move(samples), 16000, int64_t(i) * 1600, false};
          transcriber->append(chunk);
          diariser->append(chunk);
        }
        transcriber->finish();
        diariser->finish();
      });
    for (auto& t : tracks)
      t.join();
    state.counters["rtf"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / seconds;
  }
}
BENCHMARK(BM_TrackRealTimeFactor)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
