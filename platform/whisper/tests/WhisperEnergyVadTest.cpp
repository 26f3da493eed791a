#include "platform/whisper/WhisperEnergyVad.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

namespace {
std::vector<float> silenceWithTone(size_t count, size_t from, size_t to, float amplitude) {
  std::vector<float> samples(count, 0.0f);
  for (size_t i = from; i < to && i < count; ++i)
    samples[i] = amplitude * float(std::sin(2 * M_PI * 440.0 * double(i) / 16000.0));
  return samples;
}
} // namespace

TEST(WhisperEnergyVad, FindsVoicedFramesByTheirEnergy) {
  WhisperEnergyVad vad;
  vad.energyThreshold = 0.005f;
  using C = WhisperEnergyVad::Chunk;
  // 0.1 s frames of 1,600 samples at 16 kHz.
  EXPECT_TRUE(vad.voicedChunks({}).empty());
  EXPECT_TRUE(vad.voicedChunks(std::vector<float>(16000, 0.0f)).empty());
  EXPECT_EQ(vad.voicedChunks(silenceWithTone(16000, 4800, 8000, 0.3f)),
            (std::vector<C>{{4800, 8000}}));
  // A tone that starts inside a frame marks that whole frame.
  EXPECT_EQ(vad.voicedChunks(silenceWithTone(16000, 5000, 8000, 0.3f)),
            (std::vector<C>{{4800, 8000}}));
  // Two tones with a silent frame between them stay apart.
  auto two = silenceWithTone(16000, 1600, 3200, 0.3f);
  auto second = silenceWithTone(16000, 4800, 6400, 0.3f);
  for (size_t i = 4800; i < 6400; ++i)
    two[i] = second[i];
  EXPECT_EQ(vad.voicedChunks(two), (std::vector<C>{{1600, 3200}, {4800, 6400}}));
  // A last, shorter frame is judged on its own samples.
  EXPECT_EQ(vad.voicedChunks(silenceWithTone(16100, 16000, 16100, 0.3f)),
            (std::vector<C>{{16000, 16100}}));
  // A quiet tone below the threshold is silence.
  EXPECT_TRUE(vad.voicedChunks(silenceWithTone(16000, 0, 16000, 0.005f)).empty());
}

TEST(WhisperEnergyVad, OverlappingFramesDoNotBridgeASilentFrame) {
  WhisperEnergyVad vad;
  vad.energyThreshold = 0.005f;
  vad.frameOverlap = 0.075; // frames of 1,600 samples start every 400
  // Bursts at [0, 400) and [2000, 2400): the frame [400, 2000) between them hears neither.
  auto samples = silenceWithTone(4000, 0, 400, 0.9f);
  auto later = silenceWithTone(4000, 2000, 2400, 0.9f);
  for (size_t i = 2000; i < 2400; ++i)
    samples[i] = later[i];
  using C = WhisperEnergyVad::Chunk;
  EXPECT_EQ(vad.voicedChunks(samples), (std::vector<C>{{0, 1600}, {800, 3600}}));
}
