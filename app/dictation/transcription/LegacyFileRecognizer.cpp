#include "app/dictation/transcription/LegacyFileRecognizer.h"

#include "base/TextTrim.h"

#include <mutex>

namespace orv {
namespace {

// What the result handler and the time-out share; guarded by `lock`.
struct Recognition {
  std::mutex lock;
  bool resumed = false;
  std::function<void(LegacyFileRecognizer::Result)> done;
  std::shared_ptr<SpeechRecognizer> recognizer;
  std::shared_ptr<SpeechRecognitionTask> task;
  Cancellable timeout;

  // Answers once; the recogniser and the pending time-out are let go with the answer.
  void resume(LegacyFileRecognizer::Result result, bool cancelTask) {
    std::function<void(LegacyFileRecognizer::Result)> answer;
    std::shared_ptr<SpeechRecognizer> keep;
    std::shared_ptr<SpeechRecognitionTask> finished;
    {
      std::lock_guard guard(lock);
      if (resumed)
        return;
      resumed = true;
      if (cancelTask && task)
        task->cancel();
      timeout.cancel();
      answer = std::move(done);
      keep = std::move(recognizer);
      finished = std::move(task);
    }
    answer(std::move(result));
  }
};

} // namespace

LegacyFileRecognizer::LegacyFileRecognizer(SpeechRecognitionSystem& system, Executor& timeoutQueue)
    : system_(system), timeoutQueue_(timeoutQueue) {}

void LegacyFileRecognizer::transcribeWithLegacyRecognizer(
    const std::filesystem::path& file, const SpeechLocale& locale,
    const std::vector<std::string>& contextualStrings, std::function<void(Result)> done) {
  auto recognizer = system_.makeRecognizer(locale);
  if (!recognizer || !recognizer->isAvailable())
    return done(TranscriptionError::of(TranscriptionError::Kind::recognizerUnavailable));
  if (!recognizer->supportsOnDeviceRecognition())
    return done(TranscriptionError::modelNotInstalled(locale));

  SpeechRecognitionOptions options;
  options.shouldReportPartialResults = false;
  options.requiresOnDeviceRecognition = true;
  options.addsPunctuation = true;
  options.taskHint = "dictation";
  options.contextualStrings = limitedRecognitionHints(contextualStrings);

  auto state = std::make_shared<Recognition>();
  state->done = std::move(done);
  state->recognizer = recognizer;
  std::lock_guard guard(state->lock); // the handler waits until the task is stored
  state->task =
      recognizer->startFileTask(file, options, [state](const auto& result, const auto& error) {
        if (error)
          return state->resume(*error, false);
        if (!result || !result->isFinal)
          return;
        std::string text(TextTrim::whitespace(result->formattedString));
        if (text.empty())
          state->resume(TranscriptionError::of(TranscriptionError::Kind::emptyAudio), false);
        else
          state->resume(std::move(text), false);
      });
  state->timeout = timeoutQueue_.postAfter(seconds(timeoutSeconds), [state] {
    state->resume(TranscriptionError::of(TranscriptionError::Kind::timedOut), true);
  });
}

} // namespace orv
