/*
 * Pins the texts of transcription errors, the reading of an engine from its raw name and the cap
 * on recognition hints.
 */
#include "app/dictation/transcription/TranscriptionError.h"
#include "app/dictation/transcription/TranscriptionEngine.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TranscriptionErrorTest, DescriptionsAndEngineNames) {
  // The language code goes into the text as given, `en_NZ`, and is not turned into a readable
  // name.
  EXPECT_EQ(TranscriptionError::modelNotInstalled({"en_NZ"}).description(),
            "The on-device speech model for en_NZ is not installed on this computer. Install the "
            "speech package for that language, or pick a different dictation "
            "language in Settings.");
  EXPECT_EQ(TranscriptionError::of(TranscriptionError::Kind::emptyAudio).description(),
            "No speech was detected in the recording.");
  EXPECT_EQ(
      TranscriptionError::of(TranscriptionError::Kind::timedOut).description(),
      "Transcription took too long and was stopped. The recording is still on this computer.");
  EXPECT_EQ(transcriptionEngineFromRaw("legacySpeechRecognizer"),
            TranscriptionEngine::legacySpeechRecognizer);
  // A raw name that matches no engine gives nullopt; there is no fallback to a default engine.
  EXPECT_EQ(transcriptionEngineFromRaw("Whisper"), std::nullopt);
}

TEST(TranscriptionErrorTest, HintsAreCutToTheFirstHundred) {
  std::vector<std::string> hints;
  for (int i = 0; i < 150; ++i)
    hints.push_back("w" + std::to_string(i));
  // Of w0 to w149 the first 100 stay in their order, so w99 is the last one kept. Callers must put
  // the hints that matter most first.
  auto limited = limitedRecognitionHints(hints);
  ASSERT_EQ(limited.size(), 100u);
  EXPECT_EQ(limited.front(), "w0");
  EXPECT_EQ(limited.back(), "w99");
  EXPECT_EQ(limitedRecognitionHints({"a", "b"}), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(limitedRecognitionHints({}).empty());
}

} // namespace
} // namespace orv
