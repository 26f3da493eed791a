#include "app/notes/recording/AudioRecorderFlowRecorder.h"

#include <system_error>

namespace orv {

void AudioRecorderFlowRecorder::startRecording(
    std::function<void(std::optional<std::string>)> done) {
  recorder_.startRecording([done](AudioRecorderService::StartOutcome outcome) {
    if (outcome.started())
      return done(std::nullopt);
    done(description(outcome.error.value_or(RecordingError::startFailed)));
  });
}

void AudioRecorderFlowRecorder::stopRecording(
    std::function<void(std::optional<FullScreenRecordingFlow::RecordingResult>)> done) {
  recorder_.stopRecording([done](std::optional<AudioRecorderService::RecordingResult> result) {
    if (!result)
      return done(std::nullopt);
    done(FullScreenRecordingFlow::RecordingResult{std::move(result->data), result->fileURL,
                                                  result->peakPower});
  });
}

void AudioRecorderFlowRecorder::deleteRecordingFile(const std::filesystem::path& file) {
  // The recorder's own file is deleted and forgotten by the recorder; a file of an earlier
  // recording (the recorder has moved on to another take) is removed here, so that a newer
  // take's file is never touched.
  if (recorder_.recordingURL() == file)
    return recorder_.deleteRecordingFile();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

} // namespace orv
