/*
 * Drives LegacyFileRecognizer with a scripted speech system and a hand-moved clock, so a test
 * decides when the recogniser answers and how much time passes. A test starts a transcription,
 * takes the first task the script recorded and calls that task's handler itself. The answers
 * collect in one vector, whose size shows whether a request was answered more than once. The last
 * test puts PocketSphinx and spoken audio files in place of the script and waits for each answer
 * through a future.
 */
#include "app/dictation/transcription/LegacyFileRecognizer.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "base/ManualClock.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/speech/ScriptedSpeechSystem.h"

#include <future>
#include <gtest/gtest.h>

namespace orv {
namespace {

using Result = LegacyFileRecognizer::Result;

// system and clock are declared before recognizer, which is built from them and is therefore
// destroyed first. The callback in start captures the fixture's address, so the fixture must stay
// where it is until the answer has come.
struct LegacyFixture {
  ScriptedSpeechSystem system;
  ManualClock clock;
  LegacyFileRecognizer recognizer{system, clock};
  std::vector<Result> answers;

  void start(std::vector<std::string> hints = {}) {
    recognizer.transcribeWithLegacyRecognizer(
        "/take.m4a", {"en_US"}, hints, [this](Result r) { answers.push_back(std::move(r)); });
  }
  // Returns a copy of the first task started; at(0) throws if the recogniser refused and started
  // none. The cancelled flag is reached through a pointer, so a copy taken before a time-out still
  // shows the cancel afterwards.
  ScriptedSpeechRecognizer::StartedTask task() { return system.recognizer->tasks().at(0); }
  static SpeechRecognitionResult final(std::string text) { return {std::move(text), {}, true}; }
  // Only a TranscriptionError gives a kind. Text and the recogniser's own SpeechRecognitionError
  // both come back as nullopt.
  std::optional<TranscriptionError::Kind> failure(size_t i = 0) {
    if (auto* e = std::get_if<TranscriptionError>(&answers.at(i)))
      return e->kind;
    return std::nullopt;
  }
};

TEST(LegacyFileRecognizerTest, AnswersOnceWithTheTrimmedFinalText) {
  LegacyFixture f;
  f.start();
  auto task = f.task();
  EXPECT_FALSE(task.options.shouldReportPartialResults);
  EXPECT_TRUE(task.options.requiresOnDeviceRecognition);
  EXPECT_EQ(task.options.taskHint, "dictation");
  task.handler(SpeechRecognitionResult{"hello", {}, false}, std::nullopt); // partial: ignored
  EXPECT_TRUE(f.answers.empty());
  // Only the outer white space goes: two spaces in front, a space and a newline behind. The space
  // between the words stays.
  task.handler(LegacyFixture::final("  hello world \n"), std::nullopt);
  task.handler(std::nullopt, SpeechRecognitionError{}); // after the answer: ignored
  // 400 s is past the 300 s limit, so a timer left armed would add a second answer.
  f.clock.advanceSeconds(400);                          // so is the time-out
  ASSERT_EQ(f.answers.size(), 1u);
  EXPECT_EQ(std::get<std::string>(f.answers[0]), "hello world");
  EXPECT_FALSE(*task.cancelled);
}

TEST(LegacyFileRecognizerTest, FailureCases) {
  {
    LegacyFixture f; // a final result of only spaces
    f.start();
    // Trimming leaves nothing, which counts as a failure and not as an empty text.
    f.task().handler(LegacyFixture::final("   "), std::nullopt);
    EXPECT_EQ(f.failure(), TranscriptionError::Kind::emptyAudio);
  }
  {
    LegacyFixture f; // the recogniser's own error wins, even with a result
    f.start();
    f.task().handler(LegacyFixture::final("hi"),
                     SpeechRecognitionError{SpeechRecognitionError::Code::unreadableAudio, "x"});
    // The error arrives in its own type with its code kept, so it is read from the variant
    // directly.
    ASSERT_EQ(f.answers.size(), 1u);
    EXPECT_EQ(std::get<SpeechRecognitionError>(f.answers[0]).code,
              SpeechRecognitionError::Code::unreadableAudio);
  }
  {
    LegacyFixture f; // unavailable recogniser, then a locale without a model
    // Availability is read at each start, not once at construction. Both refusals are answered
    // inside start, without moving the clock.
    f.system.recognizer->available = false;
    f.start();
    EXPECT_EQ(f.failure(), TranscriptionError::Kind::recognizerUnavailable);
    f.system.recognizer->available = true;
    f.system.recognizer->onDevice = false;
    f.start();
    EXPECT_EQ(std::get<TranscriptionError>(f.answers.at(1)),
              TranscriptionError::modelNotInstalled({"en_US"}));
    EXPECT_TRUE(f.system.recognizer->tasks().empty());
  }
}

TEST(LegacyFileRecognizerTest, TimesOutAfter300SecondsAndCancelsTheTask) {
  LegacyFixture f;
  f.start();
  auto task = f.task();
  task.handler(SpeechRecognitionResult{"partial", {}, false}, std::nullopt);
  // The partial result neither answers nor disarms the timer: nothing at 299.9 s, timed out at 300
  // s.
  f.clock.advanceSeconds(299.9);
  EXPECT_TRUE(f.answers.empty());
  f.clock.advanceSeconds(0.1);
  EXPECT_EQ(f.failure(), TranscriptionError::Kind::timedOut);
  EXPECT_TRUE(*task.cancelled);
  task.handler(LegacyFixture::final("late"), std::nullopt); // after the time-out: ignored
  EXPECT_EQ(f.answers.size(), 1u);
}

TEST(LegacyFileRecognizerTest, PassesTheFirstHundredHints) {
  LegacyFixture f;
  std::vector<std::string> hints;
  for (int i = 0; i < 150; ++i)
    hints.push_back("hint" + std::to_string(i));
  f.start(hints);
  auto passed = f.task().options.contextualStrings;
  // Of 150 hints the first 100 pass in their order, hint0 to hint99; the other 50 are cut.
  ASSERT_EQ(passed.size(), 100u);
  EXPECT_EQ(passed.front(), "hint0");
  EXPECT_EQ(passed.back(), "hint99");
}

TEST(LegacyFileRecognizerTest, RecognisesSpokenWavAndM4aExactly) {
  test::SpokenAudio audio(test::tempFolder("legacy"));
  PocketSphinxParameters parameters;
  parameters.grammar = test::kPhraseGrammar;
  PocketSphinxSpeechSystem system(parameters);
  ManualClock clock; // the time-out never comes due here
  LegacyFileRecognizer recognizer(system, clock);
  for (const auto& file : {audio.wav, audio.m4a}) {
    // A promise takes one value and throws on a second, so each file needs its own.
    std::promise<Result> answer;
    recognizer.transcribeWithLegacyRecognizer(file, {"en_US"}, {"Orvindle"},
                                              [&](Result r) { answer.set_value(std::move(r)); });
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    Result result = future.get();
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << file;
    EXPECT_EQ(std::get<std::string>(result), test::kSpokenSentence) << file;
  }
}

} // namespace
} // namespace orv
