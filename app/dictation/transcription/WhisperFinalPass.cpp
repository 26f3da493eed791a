/*
 * Checks whether a recorded take can be transcribed, converts its audio and runs the recogniser
 * against a deadline. Refusals found before the race starts are posted to the caller together with
 * a race that is already settled. Otherwise the recogniser's raw outcome settles the race,
 * interpret turns it into a Result or a known error, and that is posted to the main executor. The
 * recogniser, executor and clock are held by plain pointer, so they must outlive the pass.
 */
#include "app/dictation/transcription/WhisperFinalPass.h"

#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "base/TextTrim.h"
#include "platform/audio/AudioConverter.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <cmath>
#include <cstring>

namespace orv {
namespace {

using Result = WhisperFinalPass::Result;

// Both forms of cancellation count: the race's own and the recogniser's, which arrives as an error
// code.
bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const RaceCancelled&) {
    return true;
  } catch (const WhisperRecognizerError& e) {
    return e.code == WhisperRecognizerError::Code::cancelled;
  } catch (...) {
    return false;
  }
}

// Text of nothing but whitespace counts as empty and fails. The elapsed time runs from `start`, so
// it includes the sample conversion and any wait for a warm-up.
Outcome<Result> interpret(const Outcome<std::string>& attempt, TimePoint start, Clock& clock) {
  if (attempt.ok()) {
    std::string text(TextTrim::whitespace(attempt.value()));
    if (text.empty())
      return Outcome<Result>::failure(WhisperFinalPassError::empty);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start);
    return Outcome<Result>::success({std::move(text), int64_t(ms.count())});
  }
  // Cancellation is tested first, so that a recogniser error with the cancelled code is not
  // reported as an engine failure. WhisperFinalPassError values, such as the deadline's timedOut,
  // pass through, and what remains becomes `engine`.
  if (isCancellation(attempt.error()))
    return Outcome<Result>::failure(RaceCancelled{});
  if (attempt.failedWith<WhisperFinalPassError>())
    return Outcome<Result>::failure(attempt.error());
  return Outcome<Result>::failure(WhisperFinalPassError::engine);
}

} // namespace

std::shared_ptr<DeadlineRace<std::string>>
WhisperFinalPass::run(WhisperTranscribing* whisper, const WhisperTakeAudio& audio,
                      const std::optional<std::string>& language, double deadline, Executor& main,
                      Clock& clock, Completion done) {
  auto refuse = [&](WhisperFinalPassError error) {
    main.post([done, error] { done(Outcome<Result>::failure(error)); });
    auto race = std::make_shared<DeadlineRace<std::string>>();
    race->settle(Outcome<std::string>::failure(error));
    return race;
  };
  // The null check has to come first, because the language check below calls through the pointer.
  if (!whisper || !whisper->isReady())
    return refuse(WhisperFinalPassError::notReady);
  if (!whisper->supportsLanguage(whisper->whisperLanguage(language)))
    return refuse(WhisperFinalPassError::language);
  // Audio that overflowed is refused before the cost of converting it.
  if (audio.overflowed())
    return refuse(WhisperFinalPassError::overflow);
  TimePoint start = clock.now();
  std::vector<float> samples = samples16k(audio.bytes(), 24000);
  if (samples.empty())
    return refuse(WhisperFinalPassError::empty);

  Executor* mainExecutor = &main;
  Clock* clockRef = &clock;
  // The recogniser's part of the race; a running warm-up is waited for first, inside the
  // deadline.
  DeadlineOperation<std::string> operation =
      [whisper, samples = std::move(samples), language, mainExecutor,
       clockRef](const std::shared_ptr<DeadlineRace<std::string>>& race, Cancellable cancelled) {
        auto transcribe = [whisper, samples, language, clockRef, race, cancelled] {
          // A take may be cancelled while it waits for the warm-up, so this is checked just before
          // recognition would start.
          if (cancelled.isCancelled())
            return (void)race->settle(Outcome<std::string>::failure(RaceCancelled{}));
          whisper->transcribeSamples(samples, language, cancelled,
                                     [whisper, clockRef, race](Outcome<std::string> outcome) {
                                       whisper->warmth().noteLastPassEnded(clockRef->wallNow());
                                       race->settle(std::move(outcome));
                                     });
        };
        auto warmUp = whisper->warmth().running();
        if (!warmUp)
          return transcribe();
        // The transcription is posted to the main executor, not run inside the warm-up's callback.
        warmUp->whenDone([mainExecutor, transcribe] { mainExecutor->post(transcribe); });
      };
  return withDeadline<std::string>(
      main, seconds(std::max(deadline, 0.0)), std::move(operation),
      [mainExecutor, clockRef, start, done](Outcome<std::string> attempt) {
        Outcome<Result> result = interpret(attempt, start, *clockRef);
        mainExecutor->post([done, result] { done(result); });
      },
      [] { return std::make_exception_ptr(WhisperFinalPassError::timedOut); });
}

std::vector<float> WhisperFinalPass::samples16k(const std::vector<uint8_t>& bytes, double rate) {
  // Written as !(rate > 0) so that NaN is refused along with zero and negative rates.
  if (bytes.size() < 2 || !(rate > 0))
    return {};
  size_t frames = bytes.size() / 2;
  std::vector<float> source(frames);
  for (size_t i = 0; i < frames; ++i) {
    int16_t sample;
    // memcpy reads the sample without needing the byte buffer to be aligned for int16_t.
    std::memcpy(&sample, bytes.data() + 2 * i, 2);
    // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    source[i] = float(sample) / 32768.0f;
  }
  if (rate == 16000)
    return source;
  // The expected output length, rounded up, plus 4096 spare frames: 24000 frames at 24 kHz give
  // 16000 + 4096 = 20096.
  size_t capacity = size_t(std::ceil(double(frames) * 16000.0 / rate)) + 4096;
  auto converted = AudioConverter::resampleWhole(source, rate, 16000, capacity);
  return converted ? std::move(*converted) : std::vector<float>{};
}

} // namespace orv
