#include "app/shell/DictationWiring.h"

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"

namespace orv {

void wireDictationServices(AudioRecorderService& recorder, SpeechRecognitionService& speech,
                           TranscriptionManager& manager) {
  // The recorder's buffers are converted to mono float; the speech service drops them when no
  // session runs or it has no request.
  recorder.onMicrophoneBuffer = [&speech](const PcmBuffer& buffer) {
    if (!speech.isLiveTranscribing() || !buffer.hasFloatChannelData())
      return;
    speech.appendMicrophoneBuffer(buffer.channels[0].data(), buffer.frameLength,
                                  buffer.format.sampleRate);
  };
  // Buffers cross to the main thread only while a live session runs.
  speech.setMicrophoneBufferGate(recorder.microphoneBufferGate);
  recorder.onSegmentReady = [&manager](const AudioRecorderService::Segment& segment) {
    manager.discardSegment(segment);
  };
  recorder.onCaptureCancelled = [&manager] {
    manager.releaseLiveEngine();
    manager.setLiveTranscript("");
  };
}

} // namespace orv
