/*
 * Feeds synthetic sine buffers to a DictationAudioWriter in place of a device and checks what
 * comes out: files, callbacks, durations and levels. The fixture opens a fresh writer on a
 * temporary folder; a test then attaches callbacks, opens segments and calls feed(). Counters are
 * read straight after feed() with no waiting, so the tests depend on captureOutput() having run
 * the callbacks by the time it returns.
 */
#include "app/dictation/capture/DictationAudioWriter.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "base/Log.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

// Feeds interleaved float samples to the writer as a capture would.
void feed(DictationAudioWriter& w, const AudioFormat& format, size_t frames, float amplitude) {
  // Sample c of frame f sits at f * channels + c, and all channels of a frame carry the same
  // value. The vector dies when feed() returns, so the pointer given to the writer is good only
  // during the call.
  std::vector<float> data(frames * format.channels);
  for (size_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < format.channels; ++c)
      data[f * format.channels + c] =
          amplitude * float(std::sin(2 * M_PI * 440 * double(f) / format.sampleRate));
  w.captureOutput(SampleBuffer{format, SampleEncoding::float32,
                               reinterpret_cast<const uint8_t*>(data.data()),
                               data.size() * sizeof(float)});
}

class DictationAudioWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    writer = DictationAudioWriter::create(folder.path() / "take.m4a",
                                          AudioRecorderService::recordingSettings(), &error);
    ASSERT_TRUE(writer) << error;
  }
  // Declared before the writer, so the writer is destroyed first, while the folder object still
  // exists.
  testing::TempFolder folder;
  std::unique_ptr<DictationAudioWriter> writer;
  const AudioFormat mono24{24000, 1};
};

TEST_F(DictationAudioWriterTest, WritesEveryBufferToTheTakeAndEachOpenSegment) {
  std::vector<PcmBuffer> buffers;
  std::vector<size_t> pcmSizes;
  writer->setOnBuffer([&](const PcmBuffer& b) { buffers.push_back(b); });
  writer->setOnPCM([&](const std::vector<uint8_t>& d) { pcmSizes.push_back(d.size()); });
  ASSERT_TRUE(writer->openSegment(0, folder.path() / "s0.m4a"));
  // Segment 0 receives both feeds, 2400 + 1200 = 3600 frames, which at 24000 Hz is 0.15 s; segment
  // 1 misses the first and gets 1200 frames, 0.05 s.
  feed(*writer, mono24, 2400, 0.5f);
  ASSERT_TRUE(writer->openSegment(1, folder.path() / "s1.m4a"));
  feed(*writer, mono24, 1200, 0.5f);
  EXPECT_EQ(writer->openSegmentCount(), 2u);

  auto oldest = writer->finishOldestSegment();
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->index, 0);
  EXPECT_DOUBLE_EQ(oldest->durationSec, 0.15);
  EXPECT_TRUE(oldest->hadSignal);
  // Closed before it is handed over: readable at once.
  EXPECT_GE(testing::decodeAudio(oldest->url).size(), 3600u);
  auto rest = writer->finishAllSegments();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].index, 1);
  EXPECT_DOUBLE_EQ(rest[0].durationSec, 0.05); // opened later, counted from 0
  EXPECT_FALSE(writer->finishOldestSegment());
  EXPECT_TRUE(writer->finishAllSegments().empty());

  ASSERT_EQ(buffers.size(), 2u);
  EXPECT_EQ(buffers[0].format, mono24);
  // Sizes are in bytes at two per mono frame: 2400 frames give 4800.
  EXPECT_EQ(pcmSizes, (std::vector<size_t>{4800, 2400}));
  EXPECT_TRUE(writer->hadSignal());
  // The RMS of the sine is 0.5 / sqrt(2) = 0.354, and 20 * log10(0.354) is -9.03. Both feeds hold
  // whole cycles (44 and 22), so the latest buffer reads the same as the peak.
  EXPECT_NEAR(writer->peakPower(), -9.03f, 0.1f); // sine of amplitude 0.5
  EXPECT_NEAR(writer->latestPower(), -9.03f, 0.1f);
}

TEST_F(DictationAudioWriterTest, ResamplesDeviceFormatsAndDropsWhatCannotBeConverted) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  size_t frames = 0;
  writer->setOnBuffer([&](const PcmBuffer& b) {
    EXPECT_EQ(b.format, mono24);
    frames += b.frameLength;
  });
  for (int i = 0; i < 50; ++i)
    feed(*writer, {48000, 2}, 960, 0.5f); // 1 s of a stereo 48 kHz device
  EXPECT_GT(frames, 23000u);              // the resampler holds some tens of milliseconds back
  EXPECT_LE(frames, 24000u);
  // Up to 2400 more frames can come from this 0.1 s. At most 24000 existed before, so passing
  // 24500 needs output from the new format.
  feed(*writer, {16000, 1}, 1600, 0.5f); // the device changes format mid-take
  EXPECT_GT(frames, 24500u);

  // No converter for this format: every buffer tries again, logs, and writes nothing.
  size_t before = frames;
  feed(*writer, {48000, 65}, 480, 0.5f);
  feed(*writer, {48000, 65}, 480, 0.5f);
  EXPECT_EQ(frames, before);
  int missing = 0;
  for (auto& l : lines)
    missing += l.rfind("[AudioBuffer] no converter for", 0) == 0;
  EXPECT_EQ(missing, 2);
  // The sink refers to the local vector, so it is removed before that vector goes out of scope.
  Log::setSink({});
}

TEST_F(DictationAudioWriterTest, SilenceLeavesNoSignalAndBuffersAfterStopAreDropped) {
  int calls = 0;
  writer->setOnBuffer([&](const PcmBuffer&) { ++calls; });
  ASSERT_TRUE(writer->openSegment(0, folder.path() / "s0.m4a"));
  feed(*writer, mono24, 2400, 0.0f);
  EXPECT_FALSE(writer->hadSignal());
  // Digital silence reads as a finite floor of -160, where a plain logarithm of zero would be
  // minus infinity.
  EXPECT_EQ(writer->peakPower(), -160.0f);
  writer->stop();
  EXPECT_FALSE(writer->isCapturing());
  EXPECT_EQ(writer->openSegmentCount(), 0u);
  // A loud buffer on purpose: if it were still processed, the call count, the signal flag and the
  // latest power would all change.
  feed(*writer, mono24, 2400, 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(writer->hadSignal());
  EXPECT_EQ(writer->latestPower(), -160.0f);
  // The take file is complete after the stop.
  EXPECT_GE(testing::decodeAudio(folder.path() / "take.m4a").size(), 2400u);
}

TEST_F(DictationAudioWriterTest, CannotBeMadeWithoutATakeFile) {
  std::string error;
  EXPECT_FALSE(DictationAudioWriter::create(folder.path() / "no" / "take.m4a",
                                            AudioRecorderService::recordingSettings(), &error));
  EXPECT_FALSE(error.empty());
  // A failed open leaves no half-open segment behind in the count.
  EXPECT_FALSE(writer->openSegment(0, folder.path() / "no" / "s.m4a", &error));
  EXPECT_EQ(writer->openSegmentCount(), 0u);
}

} // namespace
} // namespace orv
