/*
 * Plays a spoken clip through MeetingStreamingTranscriber in small chunks and checks that the one
 * resulting segment carries the exact sentence. The factory lambda hands the transcriber a
 * PocketSphinxSession that shares its update stream. Audio flows from append into a recognition
 * request, the recogniser's callback stores the outcome, and finish turns it into a segment and
 * closes the stream. The session must be started before anything is appended, and finished once.
 */
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/SpeechAudioBufferRequest.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <unistd.h>

namespace orv {
namespace {

// A test engine over pocketsphinx limited to a phrase grammar, behind the same session
// interface as the on-device engine, so the transcriber's path gives exact words.
class PocketSphinxSession final : public MeetingStreamingTranscriberSession {
public:
  static PocketSphinxParameters grammarParameters() {
    PocketSphinxParameters p;
    p.carryMeanAcrossTasks = true; // one long recording, heard window by window
    p.grammar = test::kPhraseGrammar;
    return p;
  }
  PocketSphinxSession(MeetingTrack track, std::shared_ptr<MeetingTranscriptUpdateStream> updates)
      : track_(track), updates_(std::move(updates)),
        recognizer_(SpeechLocale{"en_US"}, grammarParameters()) {}

  void start() override {
    request_ = std::make_shared<SpeechAudioBufferRequest>();
    // Partial results are ignored. Only a final result or an error is kept, and it must come once,
    // because a promise throws if it is set a second time.
    task_ = recognizer_.startTask(request_, [this](const auto& result, const auto& error) {
      if (error || (result && result->isFinal)) {
        if (result)
          final_ = *result;
        if (error)
          error_ = error->message;
        done_.set_value();
      }
    });
  }
  void append(const MeetingAudioChunk& chunk) override {
    request_->append(chunk.samples.data(), chunk.samples.size(), chunk.sampleRate);
    // End of the audio heard so far, in milliseconds. Multiplying before the integer division
    // keeps precision: a chunk of 2400 samples starting at 4800 at 24000 Hz gives 7200 * 1000 /
    // 24000 = 300.
    endMs_ = (chunk.startSample + int64_t(chunk.samples.size())) * 1000 / int64_t(chunk.sampleRate);
  }
  void finish() override {
    // Ending the audio comes before the wait, since the final result depends on the recogniser
    // knowing that no more samples follow.
    request_->endAudio();
    done_.get_future().wait_for(std::chrono::seconds(60));
    if (!error_.empty())
      ADD_FAILURE() << error_;
    if (final_) {
      MeetingTranscriptSegment segment;
      segment.id = track_ == MeetingTrack::microphone ? "mic-1" : "sys-1";
      segment.track = track_;
      segment.endMs = endMs_;
      segment.text = final_->formattedString;
      segment.revision = 1;
      updates_->yield({segment});
    }
    // The stream is closed even when there was no final result, so a reader gets an end instead of
    // waiting for a segment.
    updates_->finish();
  }

private:
  MeetingTrack track_;
  std::shared_ptr<MeetingTranscriptUpdateStream> updates_;
  PocketSphinxRecognizer recognizer_;
  std::shared_ptr<SpeechAudioBufferRequest> request_;
  std::shared_ptr<SpeechRecognitionTask> task_;
  std::promise<void> done_;
  std::optional<SpeechRecognitionResult> final_;
  int64_t endMs_ = 0;

public:
  std::string error_;
};

TEST(MeetingTranscriberOnPocketSphinxTest, ASpokenClipGivesItsExactWords) {
  orv::test::TempFolder temp;
  const auto& folder = temp.path();
  test::SpokenAudio audio(folder);
  MeetingStreamingTranscriber transcriber(
      MeetingTrack::microphone, {}, [](MeetingTrack track, auto, auto updates, auto) {
        return std::make_unique<PocketSphinxSession>(track, updates);
      });
  transcriber.start();
  // 2400 samples at 24000 Hz are 100 ms. The last chunk takes whatever is left, and its start is
  // its sample offset in the clip.
  for (size_t at = 0; at < audio.samples24k.size(); at += 2400) {
    size_t n = std::min<size_t>(2400, audio.samples24k.size() - at);
    transcriber.append({MeetingTrack::microphone,
                        std::vector<float>(audio.samples24k.begin() + long(at),
                                           audio.samples24k.begin() + long(at + n)),
                        24000, int64_t(at), false});
  }
  transcriber.finish();
  auto update = transcriber.updates()->next();
  ASSERT_TRUE(update);
  EXPECT_EQ(update->segment.text, test::kSpokenSentence);
  EXPECT_EQ(update->segment.id, "mic-1");
  // A second read must find the stream ended, which shows that one segment was yielded.
  EXPECT_FALSE(transcriber.updates()->next());
}

} // namespace
} // namespace orv
