/*
 * Runs one recognition request and funnels its possible endings into a single answer.
 * transcribeWithLegacyRecognizer sets up a shared Recognition, starts the time-out, then either
 * reads the file or first finishes the recognition made during capture. The recogniser's handler,
 * the capture's answer and the time-out each hold that shared state and end in resume, where the
 * first one wins. The time-out starts before either route, so one limit covers both.
 */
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
  std::shared_ptr<CapturedAudioRecognition> captured; // kept until it answers
  Cancellable timeout;

  // Answers once; the recogniser and the pending time-out are let go with the answer.
  void resume(LegacyFileRecognizer::Result result, bool cancelTask) {
    // These locals are declared before the guard, so what they take over is destroyed after the
    // lock is released and the answer has been delivered. Emptying the shared state also stops it
    // from owning objects whose callbacks hold it.
    std::function<void(LegacyFileRecognizer::Result)> answer;
    std::shared_ptr<SpeechRecognizer> keep;
    std::shared_ptr<SpeechRecognitionTask> finished;
    std::shared_ptr<CapturedAudioRecognition> captures;
    {
      std::lock_guard guard(lock);
      if (resumed)
        return;
      resumed = true;
      // Only the time-out asks for this. There may be no task yet, when it fires while the
      // captured audio is still being finished.
      if (cancelTask && task)
        task->cancel();
      timeout.cancel();
      answer = std::move(done);
      keep = std::move(recognizer);
      finished = std::move(task);
      captures = std::move(captured);
    }
    answer(std::move(result));
  }
};

// Starts the file task of `state`'s recogniser.
void readFile(const std::shared_ptr<Recognition>& state, const std::filesystem::path& file,
              const SpeechRecognitionOptions& options) {
  std::lock_guard guard(state->lock); // the handler waits until the task is stored
  // On the fallback route the time-out may already have answered, in which case no file task may
  // start.
  if (state->resumed || !state->recognizer)
    return;
  state->task = state->recognizer->startFileTask(
      file, options, [state](const auto& result, const auto& error) {
        if (error)
          return state->resume(*error, false);
        // A result that is not final leaves the request open; a later result, an error or the
        // time-out ends it.
        if (!result || !result->isFinal)
          return;
        std::string text(TextTrim::whitespace(result->formattedString));
        if (text.empty())
          state->resume(TranscriptionError::of(TranscriptionError::Kind::emptyAudio), false);
        else
          state->resume(std::move(text), false);
      });
}

} // namespace

LegacyFileRecognizer::LegacyFileRecognizer(SpeechRecognitionSystem& system, Executor& timeoutQueue)
    : system_(system), timeoutQueue_(timeoutQueue) {}

void LegacyFileRecognizer::transcribeWithLegacyRecognizer(
    const std::filesystem::path& file, const SpeechLocale& locale,
    const std::vector<std::string>& contextualStrings, std::function<void(Result)> done,
    std::shared_ptr<CapturedAudioRecognition> captured) {
  // Text recognised in another locale is no use here, so the capture is dropped and the file is
  // read instead.
  if (captured && captured->locale().identifier != locale.identifier)
    captured.reset();
  // With a usable capture no recogniser is made up front; one is created later only if the capture
  // gives no text.
  auto recognizer = captured ? nullptr : system_.makeRecognizer(locale);
  // These early refusals call `done` directly on the caller's thread, before any shared state or
  // time-out exists.
  if (!captured && (!recognizer || !recognizer->isAvailable()))
    return done(TranscriptionError::of(TranscriptionError::Kind::recognizerUnavailable));
  if (!captured && !recognizer->supportsOnDeviceRecognition())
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
  state->captured = captured;
  {
    // A time-out firing at once must wait in resume for this lock, so `timeout` is stored before
    // anything tries to cancel it.
    std::lock_guard guard(state->lock);
    state->timeout = timeoutQueue_.postAfter(seconds(timeoutSeconds), [state] {
      state->resume(TranscriptionError::of(TranscriptionError::Kind::timedOut), true);
    });
  }
  if (!captured)
    return readFile(state, file, options);
  // The callback captures the system by reference rather than `this`, so it does not need this
  // object to be alive, but the system must still exist when the answer comes.
  SpeechRecognitionSystem& system = system_;
  captured->finish([state, file, options, locale,
                    &system](CapturedAudioRecognition::Answer answer) {
    if (answer.text && !answer.text->empty())
      return state->resume(std::move(*answer.text), false);
    // Nothing usable from the captured audio: the file decides, as it would have.
    auto recognizer = system.makeRecognizer(locale);
    // The same checks as for a direct file read, but answered through resume, because the time-out
    // is already running and must be cancelled. If the capture took 40 of the 300 seconds, the
    // file has 260 left.
    if (!recognizer || !recognizer->isAvailable())
      return state->resume(TranscriptionError::of(TranscriptionError::Kind::recognizerUnavailable),
                           false);
    if (!recognizer->supportsOnDeviceRecognition())
      return state->resume(TranscriptionError::modelNotInstalled(locale), false);
    {
      std::lock_guard guard(state->lock);
      state->recognizer = recognizer;
    }
    readFile(state, file, options);
  });
}

} // namespace orv
