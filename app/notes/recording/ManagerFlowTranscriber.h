#pragma once

#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"

#include <map>

namespace orv {

// The full-screen recording's transcription over the application's transcription manager: the
// live text of the pill surface while recording, then the recording file transcribed and
// tidied by the manager (the live engine's partial text is not used).
class ManagerFlowTranscriber final : public FullScreenRecordingFlow::Transcriber {
public:
  ManagerFlowTranscriber(TranscriptionManager& manager, SpeechRecognitionService& speech)
      : manager_(manager), speech_(speech) {}
  ~ManagerFlowTranscriber() override;

  void prepareLiveTranscription() override;
  void startLivePreview() override;
  void stopLivePreview() override;
  void transcribe(const FullScreenRecordingFlow::RecordingResult& recording,
                  std::function<void(Outcome<TranscriptionResult>)> done) override;
  std::string liveTranscript() const override { return manager_.liveTranscript(); }
  int observeLiveTranscript(std::function<void()> changed) override;
  void stopObservingLiveTranscript(int token) override;

private:
  TranscriptionManager& manager_;
  SpeechRecognitionService& speech_;
  Cancellable preview_;
  std::map<int, Signal<const std::string&>::Connection> connections_;
  int next_ = 1;
};

} // namespace orv
