/*
 * Records recognition requests without recognising anything. Live and file starts each fill a
 * StartedTask and pass it to record(), which stores it and returns a task whose cancel() just
 * raises a flag; no handler is called here.
 */
#include "platform/speech/ScriptedSpeechRecognizer.h"

namespace orv {
namespace {

class ScriptedTask final : public SpeechRecognitionTask {
public:
  explicit ScriptedTask(std::shared_ptr<bool> flag) : flag_(std::move(flag)) {}
  void cancel() override { *flag_ = true; }

private:
  std::shared_ptr<bool> flag_;
};

} // namespace

std::shared_ptr<SpeechRecognitionTask>
ScriptedSpeechRecognizer::startTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                    ResultHandler handler) {
  StartedTask started;
  // The options must be read before the next line moves the request away and leaves the pointer
  // null.
  started.options = request->options();
  started.request = std::move(request);
  started.handler = std::move(handler);
  return record(std::move(started));
}

std::shared_ptr<SpeechRecognitionTask>
ScriptedSpeechRecognizer::startFileTask(const std::filesystem::path& file,
                                        const SpeechRecognitionOptions& options,
                                        ResultHandler handler) {
  StartedTask started;
  started.file = file;
  started.options = options;
  started.handler = std::move(handler);
  return record(std::move(started));
}

std::shared_ptr<SpeechRecognitionTask> ScriptedSpeechRecognizer::record(StartedTask started) {
  // The task takes its copy of the flag pointer before started is moved into the list, so
  // cancelling it shows in the stored entry.
  auto task = std::make_shared<ScriptedTask>(started.cancelled);
  std::lock_guard guard(mutex_);
  tasks_.push_back(std::move(started));
  return task;
}

std::vector<ScriptedSpeechRecognizer::StartedTask> ScriptedSpeechRecognizer::tasks() const {
  std::lock_guard guard(mutex_);
  return tasks_;
}

} // namespace orv
