/*
 * Keeps the scripted answers as public fields beside a mutex-guarded list of started tasks, from
 * which a test picks a handler to call.
 */
#pragma once

#include "platform/speech/SpeechRecognizer.h"

#include <mutex>
#include <vector>

namespace orv {

// A recogniser for callers' tests: it records every task it is asked to start, and the test
// answers through the recorded handlers.
class ScriptedSpeechRecognizer final : public SpeechRecognizer {
public:
  // A file task has a null request, and a live task has an empty file. Copies share the cancelled
  // flag, so one taken earlier still sees a later cancel.
  struct StartedTask {
    std::shared_ptr<SpeechAudioBufferRequest> request; // live tasks
    std::filesystem::path file;                        // file tasks
    SpeechRecognitionOptions options;
    ResultHandler handler;
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
  };

  explicit ScriptedSpeechRecognizer(SpeechLocale locale = {"en_US"}) : locale_(std::move(locale)) {}

  // These fields are outside the mutex. They are only reported: setting them to false does not
  // stop a task from being started.
  bool available = true;
  bool onDevice = true;

  const SpeechLocale& locale() const override { return locale_; }
  bool isAvailable() const override { return available; }
  bool supportsOnDeviceRecognition() const override { return onDevice; }
  std::shared_ptr<SpeechRecognitionTask>
  startTask(std::shared_ptr<SpeechAudioBufferRequest> request, ResultHandler handler) override;
  std::shared_ptr<SpeechRecognitionTask> startFileTask(const std::filesystem::path& file,
                                                       const SpeechRecognitionOptions& options,
                                                       ResultHandler handler) override;

  // Returns a snapshot, so tasks started later are not in it.
  std::vector<StartedTask> tasks() const;

private:
  std::shared_ptr<SpeechRecognitionTask> record(StartedTask started);

  SpeechLocale locale_;
  mutable std::mutex mutex_;
  std::vector<StartedTask> tasks_;
};

} // namespace orv
