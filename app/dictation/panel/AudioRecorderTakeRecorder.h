#pragma once

#include "app/dictation/panel/FloatingPanelController.h"

#include <map>

namespace orv {

// The take controller's recorder over the application's `AudioRecorderService`.
class AudioRecorderTakeRecorder final : public FloatingPanelController::Recorder {
public:
  explicit AudioRecorderTakeRecorder(AudioRecorderService& recorder) : recorder_(recorder) {}
  ~AudioRecorderTakeRecorder() override;

  void startRecording(std::function<void(FloatingPanelController::StartOutcome)> done) override;
  void stopRecording(
      std::function<void(std::optional<FloatingPanelController::RecordingResult>)> done) override;
  void cancelRecording() override { recorder_.cancelRecording(); }
  void deleteRecordingFile() override { recorder_.deleteRecordingFile(); }
  void deleteTakeFile(const std::filesystem::path& file) override;
  bool isRecording() const override { return recorder_.isRecording(); }
  int subscribeMaxDuration(std::function<void()> reached) override;
  int subscribeRecordingTime(std::function<void(double)> seconds) override;
  void unsubscribe(int token) override;
  double recordingTime() const override { return recorder_.recordingTime(); }

private:
  AudioRecorderService& recorder_;
  // Our token -> the recorder's token, and whether it is a time observer.
  std::map<int, std::pair<int, bool>> tokens_;
  int next_ = 1;
};

} // namespace orv
