/*
 * Pins down the sample conversions between captured blocks, float buffers and 16-bit bytes, with
 * small inputs whose results can be worked out by hand. The first test covers measuring and the
 * way out to bytes, the second the way in from raw blocks, and the last two the converter between
 * formats. Log lines count as results too: a repaired channel map and a refused format must each
 * log exactly one line.
 */
#include "app/dictation/capture/AudioBufferConversion.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

PcmBuffer monoBuffer(std::vector<float> samples, double rate = 24000) {
  PcmBuffer b = PcmBuffer::make({rate, 1}, samples.size());
  // The length is read before the move on the next line, after which the vector's size can no
  // longer be relied on.
  b.frameLength = samples.size();
  b.channels[0] = std::move(samples);
  return b;
}

// Joins byte pairs with the low byte first: 0xFF, 0x7F gives 0x7FFF, which is 32767. An odd last
// byte is dropped.
std::vector<int16_t> asInt16(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> values;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    values.push_back(int16_t(uint16_t(bytes[i]) | uint16_t(bytes[i + 1]) << 8));
  return values;
}

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    Log::setSink([this](const std::string& l) { lines.push_back(l); });
  }
  // The sink holds a pointer to this object, so it must be replaced before the vector it writes to
  // is gone.
  ~LogCapture() { Log::setSink({}); }
};

TEST(AudioBufferConversion, LevelSignalAndSixteenBitValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<float> samples;
    float decibels;
    bool nonZero;
    std::vector<int16_t> pcm16;
  };
  // The level is the RMS in decibels: 0.5 and -0.25 have a mean square of 0.15625, so 10 * log10
  // gives -8.0618. Samples are scaled by 32767 and cut towards zero, 16383.5 becoming 16383 and
  // -8191.75 becoming -8191. Values beyond full scale are clamped in the bytes but not in the
  // level: 1.5 and -2.0 have a mean square of 3.125, or +4.9485 dB.
  const Case cases[] = {
      {"zeros", {0, 0, 0, 0}, -160, false, {0, 0, 0, 0}},
      {"full-scale square", {1, -1, 1, -1}, 0, true, {32767, -32767, 32767, -32767}},
      {"truncated, not rounded", {0.5f, -0.25f}, -8.0618f, true, {16383, -8191}},
      {"beyond full scale", {1.5f, -2.0f}, 4.9485f, true, {32767, -32767}},
      {"NaN counts as signal", {0, nan}, -160, true, {0, 32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PcmBuffer b = monoBuffer(c.samples);
    EXPECT_NEAR(rmsPowerDecibels(b), c.decibels, 0.001);
    EXPECT_EQ(hasNonZeroSample(b), c.nonZero);
    EXPECT_EQ(asInt16(pcm16Data(b)), c.pcm16);
  }
  // No channel data, or no frames.
  PcmBuffer empty;
  EXPECT_EQ(rmsPowerDecibels(empty), -160);
  EXPECT_FALSE(hasNonZeroSample(empty));
  EXPECT_TRUE(pcm16Data(empty).empty());
  // Room for 16 frames, but the frame length is not set: results must follow the length and not
  // the capacity.
  PcmBuffer noFrames = PcmBuffer::make({24000, 1}, 16);
  EXPECT_EQ(rmsPowerDecibels(noFrames), -160);
  EXPECT_TRUE(pcm16Data(noFrames).empty());
  // Only the first channel is measured; any channel counts as signal.
  PcmBuffer stereo = PcmBuffer::make({24000, 2}, 2);
  stereo.frameLength = 2;
  stereo.channels[1] = {0.5f, 0.5f};
  EXPECT_EQ(rmsPowerDecibels(stereo), -160);
  EXPECT_TRUE(hasNonZeroSample(stereo));
}

TEST(AudioBufferConversion, MakesPcmBuffersFromCapturedBlocks) {
  std::vector<float> interleaved = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
  // The block points into the vector instead of owning samples, so the vector has to outlive it.
  // 24 bytes at 8 per stereo frame make the 3 frames expected below.
  SampleBuffer block{{48000, 2},
                     SampleEncoding::float32,
                     reinterpret_cast<const uint8_t*>(interleaved.data()),
                     6 * sizeof(float)};
  auto b = makePCMBuffer(block);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->format, (AudioFormat{48000, 2}));
  EXPECT_EQ(b->frameLength, 3u);
  EXPECT_EQ(b->channels[0], (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(b->channels[1], (std::vector<float>{-0.1f, -0.2f, -0.3f}));

  std::vector<int16_t> shorts = {16384, -32768};
  SampleBuffer s16{
      {16000, 1}, SampleEncoding::int16, reinterpret_cast<const uint8_t*>(shorts.data()), 4};
  // The way in divides by 32768, so 16384 becomes 0.5 and -32768 exactly -1.0, whereas the way out
  // multiplies by 32767.
  EXPECT_EQ(makePCMBuffer(s16)->channels[0], (std::vector<float>{0.5f, -1.0f}));

  SampleBuffer noSamples = block;
  noSamples.byteCount = 0;
  EXPECT_FALSE(makePCMBuffer(noSamples));
  SampleBuffer noFormat = block;
  noFormat.format = AudioFormat{};
  EXPECT_FALSE(makePCMBuffer(noFormat));
}

TEST(AudioBufferConversion, ConverterMapsAndRepairsChannels) {
  {
    LogCapture log;
    auto c = makeConverter({48000, 2}, {24000, 1});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->channelMap(), (std::vector<int>{0}));
    EXPECT_TRUE(log.lines.empty()); // fully set: returned unchanged, nothing logged
  }
  {
    LogCapture log;
    auto c = makeConverter({48000, 2}, {48000, 3});
    ASSERT_TRUE(c);
    // Outputs 0 and 1 keep their own inputs; output 2 has no third input to draw on and falls back
    // to channel 0.
    EXPECT_EQ(c->channelMap(), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "[AudioBuffer] 2ch -> 3ch came back unmapped [0, 1, -1], taking channel 0");
  }
  {
    LogCapture log;
    EXPECT_FALSE(makeConverter({0, 0}, {24000, 1}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[AudioBuffer] no converter for 0 Hz, 0 ch, float32 -> 24000 Hz, "
                            "1 ch, float32");
  }
}

TEST(AudioBufferConversion, ConvertsWithHeadroomAndKeepsStateAcrossBuffers) {
  auto c = makeConverter({48000, 1}, {24000, 1});
  ASSERT_TRUE(c);
  size_t total = 0;
  // The sine's phase runs on through i * 480 + f, so the ten buffers form one unbroken signal, as
  // a converter that keeps its state expects.
  for (int i = 0; i < 10; ++i) {
    PcmBuffer in = PcmBuffer::make({48000, 1}, 480);
    in.frameLength = 480;
    for (size_t f = 0; f < 480; ++f)
      in.channels[0][f] = 0.25f * float(std::sin(2 * M_PI * 300 * double(i * 480 + f) / 48000));
    auto out = convert(in, *c, {24000, 1});
    if (!out)
      continue; // the resampler may hold a whole first buffer back
    // 480 frames at half the rate are 240, plus 1024 frames of headroom.
    EXPECT_EQ(out->frameCapacity, 1264u);
    EXPECT_LE(out->frameLength, 1264u);
    total += out->frameLength;
  }
  EXPECT_GT(total, 1600u); // 2400 frames in, some tens of milliseconds held back
  EXPECT_LE(total, 2400u);

  // Same rate: a straight copy of the mapped channel.
  auto same = makeConverter({24000, 2}, {24000, 1});
  PcmBuffer in = PcmBuffer::make({24000, 2}, 3);
  in.frameLength = 3;
  in.channels[0] = {0.1f, 0.2f, 0.3f};
  // A value far from channel 0's, so that any mixing of the second channel into the output would
  // show.
  in.channels[1] = {9, 9, 9};
  auto out = convert(in, *same, {24000, 1});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->frameLength, 3u);
  EXPECT_EQ(std::vector<float>(out->channels[0].begin(), out->channels[0].begin() + 3),
            (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

} // namespace
} // namespace orv
