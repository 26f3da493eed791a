#pragma once

#include "platform/speech/SpeechAudioBufferRequest.h"
#include "platform/speech/SpeechLocale.h"
#include "platform/speech/SpeechRecognitionError.h"
#include "platform/speech/SpeechRecognitionOptions.h"
#include "platform/speech/SpeechRecognitionResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// A running recognition; cancelling it stops the decoding and no further results arrive.
class SpeechRecognitionTask {
public:
  virtual ~SpeechRecognitionTask() = default;
  virtual void cancel() = 0;
};

enum class SpeechAuthorizationStatus { notDetermined, denied, restricted, authorized };

// The speech recogniser of one locale: live recognition of audio buffers with partial results,
// and recognition of a whole audio file.
// How its cases map on Linux (the pocketsphinx implementation):
// - a locale with no installed model: the recogniser exists and is available, but
//   supportsOnDeviceRecognition() is false and a task fails with modelNotInstalled;
// - an installed model whose decoder cannot be created: its tasks fail with
//   recognizerUnavailable, and isAvailable() is false from the first failed load on (the
//   decoder is loaded by the first task, never by isAvailable(), which must not block);
// - authorisation: nothing on Linux guards speech recognition, so it is always authorized.
class SpeechRecognizer {
public:
  // Called on the recogniser's own thread, possibly many times; the last call of a task carries
  // a final result or an error.
  using ResultHandler = std::function<void(const std::optional<SpeechRecognitionResult>& result,
                                           const std::optional<SpeechRecognitionError>& error)>;

  virtual ~SpeechRecognizer() = default;
  virtual const SpeechLocale& locale() const = 0;
  virtual bool isAvailable() const = 0;
  virtual bool supportsOnDeviceRecognition() const = 0;

  virtual std::shared_ptr<SpeechRecognitionTask>
  startTask(std::shared_ptr<SpeechAudioBufferRequest> request, ResultHandler handler) = 0;
  virtual std::shared_ptr<SpeechRecognitionTask>
  startFileTask(const std::filesystem::path& file, const SpeechRecognitionOptions& options,
                ResultHandler handler) = 0;
};

// Authorisation and recogniser creation, as one seam for tests.
class SpeechRecognitionSystem {
public:
  virtual ~SpeechRecognitionSystem() = default;
  virtual SpeechAuthorizationStatus authorizationStatus() const = 0;
  // Calls `done` once with the answer, on any thread.
  virtual void requestAuthorization(std::function<void(SpeechAuthorizationStatus)> done) = 0;
  // The locales the system lists as supported (whether or not their model is installed).
  virtual std::vector<SpeechLocale> supportedLocales() const = 0;
  // Nothing when no recogniser can be made for the locale.
  virtual std::shared_ptr<SpeechRecognizer> makeRecognizer(const SpeechLocale& locale) = 0;
};

} // namespace orv
