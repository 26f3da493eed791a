#include "app/notes/recording/ManagerFlowTranscriber.h"

namespace orv {

ManagerFlowTranscriber::~ManagerFlowTranscriber() {
  while (!connections_.empty())
    stopObservingLiveTranscript(connections_.begin()->first);
}

void ManagerFlowTranscriber::prepareLiveTranscription() {
  manager_.prepareLiveTranscription(DictationSurface::pill);
}

void ManagerFlowTranscriber::startLivePreview() {
  preview_.cancel();
  preview_ = Cancellable{};
  manager_.startLivePreview(preview_);
}

void ManagerFlowTranscriber::stopLivePreview() {
  preview_.cancel();
  speech_.stopLiveTranscription(false); // the live text stays until the next recording
}

void ManagerFlowTranscriber::transcribe(const FullScreenRecordingFlow::RecordingResult& recording,
                                        std::function<void(Outcome<TranscriptionResult>)> done) {
  // The file is what is transcribed: the live engine is let go first, and the window surface
  // is the one on which the manager runs its own tidy step.
  manager_.releaseLiveEngine();
  AudioRecorderService::RecordingResult take{recording.data, recording.fileURL,
                                             recording.peakPower};
  manager_.transcribe(take, std::nullopt, DictationSurface::window, false, std::nullopt,
                      std::move(done));
}

int ManagerFlowTranscriber::observeLiveTranscript(std::function<void()> changed) {
  connections_[next_] =
      manager_.liveTranscriptChanged.connect([changed](const std::string&) { changed(); });
  return next_++;
}

void ManagerFlowTranscriber::stopObservingLiveTranscript(int token) {
  auto it = connections_.find(token);
  if (it == connections_.end())
    return;
  manager_.liveTranscriptChanged.disconnect(it->second);
  connections_.erase(it);
}

} // namespace orv
