#include "app/dictation/panel/AudioRecorderTakeRecorder.h"

namespace orv {

AudioRecorderTakeRecorder::~AudioRecorderTakeRecorder() {
  while (!tokens_.empty())
    unsubscribe(tokens_.begin()->first);
}

void AudioRecorderTakeRecorder::startRecording(
    std::function<void(FloatingPanelController::StartOutcome)> done) {
  recorder_.startRecording(std::move(done));
}

void AudioRecorderTakeRecorder::stopRecording(
    std::function<void(std::optional<FloatingPanelController::RecordingResult>)> done) {
  recorder_.stopRecording(std::move(done));
}

void AudioRecorderTakeRecorder::deleteTakeFile(const std::filesystem::path& file) {
  // The recorder forgets its own file as it deletes it; an earlier take's file is removed here,
  // so a newer take's file is never touched.
  if (recorder_.recordingURL() == file)
    return recorder_.deleteRecordingFile();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

int AudioRecorderTakeRecorder::subscribeMaxDuration(std::function<void()> reached) {
  tokens_[next_] = {recorder_.subscribeMaxDurationReached(std::move(reached)), false};
  return next_++;
}

int AudioRecorderTakeRecorder::subscribeRecordingTime(std::function<void(double)> seconds) {
  AudioRecorderService& recorder = recorder_;
  tokens_[next_] = {recorder_.observe([&recorder, seconds] { seconds(recorder.recordingTime()); }),
                    true};
  return next_++;
}

void AudioRecorderTakeRecorder::unsubscribe(int token) {
  auto it = tokens_.find(token);
  if (it == tokens_.end())
    return;
  auto [theirs, isTime] = it->second;
  tokens_.erase(it);
  if (isTime)
    recorder_.stopObserving(theirs);
  else
    recorder_.unsubscribeMaxDurationReached(theirs);
}

} // namespace orv
