/*
 * Runs the on-device transcriber path end to end with a whisper model whose output is meaningless,
 * so it checks the flow and not the words. Speech is repeated to fill exactly 20 seconds, fed in
 * tenths of a second, and the updates are drained after finish. The loop over updates may run zero
 * times and the test still passes.
 */
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "base/WorkerPool.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperSpeechAnalyzer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A 20 s clip of speech through the whisper analyser on the tiny random-weight model: the
// transcriber takes it chunk by chunk, finishes, and its updates end without an error.
TEST(MeetingTranscriberOnWhisperTest, ATwentySecondClipRunsAndFinishes) {
  auto model = std::shared_ptr<WhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny(), {2}));
  ASSERT_TRUE(model);
  WorkerPool worker(1);
  // The lambda refers to the local model and the analyser takes the local worker, so both are
  // declared first and outlive it.
  WhisperSpeechAnalyzer analyzer([&] { return model; }, &test::RandomWhisperModel::decoding,
                                 worker);
  orv::test::TempFolder temp;
  const auto& folder = temp.path();
  auto speech = orv::testing::speak("the quarterly numbers look good and the plan holds", folder);
  ASSERT_GT(speech.rate, 0);
  std::vector<float> clip;
  // Whole copies of the speech are added until 20 seconds are reached, then the excess is cut off.
  // Dividing by 32768 maps samples to the range -1 to 1, so 16384 becomes 0.5.
  while (double(clip.size()) < 20.0 * speech.rate)
    for (auto s : speech.samples)
      clip.push_back(float(s) / 32768.0f);
  clip.resize(size_t(20.0 * speech.rate));

  auto transcriber = MeetingStreamingTranscriber::onDevice(MeetingTrack::system, {}, analyzer,
                                                           SpeechLocale{"en_US"});
  transcriber->start();
  size_t chunk = size_t(speech.rate / 10);
  for (size_t at = 0; at < clip.size(); at += chunk) {
    size_t n = std::min(chunk, clip.size() - at);
    transcriber->append({MeetingTrack::system,
                         std::vector<float>(clip.begin() + long(at), clip.begin() + long(at + n)),
                         double(speech.rate), int64_t(at), false});
  }
  transcriber->finish();
  // Checked before draining: finish must already have closed the stream, or the loop below could
  // wait for more.
  EXPECT_TRUE(transcriber->updates()->isFinished());
  EXPECT_FALSE(transcriber->storedError());
  while (auto update = transcriber->updates()->next()) {
    // rfind with position 0 can match only at the start, so this is a prefix test for the system
    // track.
    EXPECT_EQ(update->segment.id.rfind("sys-", 0), 0u);
    EXPECT_LE(update->segment.endMs, 20000);
  }
}

} // namespace
} // namespace orv
