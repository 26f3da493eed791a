/*
 * Lets the full-screen recording flow drive the application's shared dictation recorder through
 * its own Recorder interface. Calls are passed straight on, while start and stop results are
 * translated into the flow's types.
 */
#pragma once

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"

#include <functional>

namespace orv {

// The full-screen recording's recorder over the application's dictation recorder.
class AudioRecorderFlowRecorder final : public FullScreenRecordingFlow::Recorder {
public:
  // `permission` says whether the microphone may be used, for the start's log line.
  AudioRecorderFlowRecorder(AudioRecorderService& recorder, std::function<bool()> permission)
      : recorder_(recorder), permission_(std::move(permission)) {}

  // `done` gets no value once recording has started, else the failure's text.
  void startRecording(std::function<void(std::optional<std::string>)> done) override;
  void stopRecording(
      std::function<void(std::optional<FullScreenRecordingFlow::RecordingResult>)> done) override;
  void cancelRecording() override { recorder_.cancelRecording(); }
  void deleteRecordingFile(const std::filesystem::path& file) override;
  double recordingTime() const override { return recorder_.recordingTime(); }
  float audioLevel() const override { return recorder_.audioLevel(); }
  // Without a permission function the answer is false.
  bool microphonePermission() const override { return permission_ && permission_(); }
  int subscribeMaxDuration(std::function<void()> reached) override {
    return recorder_.subscribeMaxDurationReached(std::move(reached));
  }
  void unsubscribeMaxDuration(int token) override {
    recorder_.unsubscribeMaxDurationReached(token);
  }
  void recordNextInto(const std::filesystem::path& file) override {
    recorder_.recordNextTakeInto(file);
  }
  // The recorder has one slot for this: a new callback replaces the last, and a null one clears
  // it.
  void observeWriteFailure(std::function<void(const std::string&)> failed) override {
    recorder_.onWriteFailed = std::move(failed);
  }

private:
  // Not owned: the service must outlive this object.
  AudioRecorderService& recorder_;
  std::function<bool()> permission_;
};

} // namespace orv
