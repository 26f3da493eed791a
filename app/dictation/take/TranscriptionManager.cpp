#include "app/dictation/take/TranscriptionManager.h"

#include <system_error>

namespace orv {

TranscriptionManager::TranscriptionManager(SpeechRecognitionService& speechService,
                                           AudioRecorderService& recorder)
    : speechService_(speechService), recorder_(recorder) {}

void TranscriptionManager::discardSegment(const AudioRecorderService::Segment& segment) {
  std::error_code ignored;
  std::filesystem::remove(segment.url, ignored);
}

// No live engine is attached to a take yet; what remains is unhooking the audio taps.
void TranscriptionManager::releaseLiveEngine() {
  recorder_.onPCM = nullptr;
  if (auto writer = recorder_.writer())
    writer->setOnPCM(nullptr);
}

void TranscriptionManager::setLiveTranscript(std::string text) {
  liveTranscript_ = std::move(text);
  if (onChange)
    onChange();
}

} // namespace orv
