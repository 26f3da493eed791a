#pragma once

#include "app/dictation/capture/MicrophoneBufferGate.h"
#include "base/Executor.h"
#include "platform/speech/SpeechRecognizer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Live partial text of a take from the system recogniser, fed with the recorder's microphone
// buffers. Main thread only. Results of an ended or replaced session are dropped by the
// session id; the recorder's gate is kept open exactly while a session runs.
class SpeechRecognitionService {
public:
  // `main` runs the recogniser's answers on the main thread.
  SpeechRecognitionService(const SpeechLocale& locale, SpeechRecognitionSystem& system,
                           Executor& main);
  ~SpeechRecognitionService();
  SpeechRecognitionService(const SpeechRecognitionService&) = delete;
  SpeechRecognitionService& operator=(const SpeechRecognitionService&) = delete;

  bool isAvailable() const { return isAvailable_; }
  SpeechAuthorizationStatus authorizationStatus() const { return authorizationStatus_; }
  const std::string& liveTranscript() const { return liveTranscript_; }
  bool isLiveTranscribing() const { return isLiveTranscribing_; }
  const std::shared_ptr<MicrophoneBufferGate>& microphoneBufferGate() const { return gate_; }
  void setMicrophoneBufferGate(std::shared_ptr<MicrophoneBufferGate> gate);
  // Called on the main thread after any published value changes.
  std::function<void()> onChange;

  // Asks for permission; `done` gets whether it was granted (on the main thread).
  void requestAuthorization(std::function<void(bool)> done);
  // Starts a live session; `done` gets whether one was started (not when `take` was cancelled
  // before the session could begin).
  void startLiveTranscription(std::function<void(bool)> done);
  void startLiveTranscription(Cancellable take, std::function<void(bool)> done);
  void stopLiveTranscription(bool clear);
  // A microphone buffer (mono float): goes to the running session's request, if any.
  void appendMicrophoneBuffer(const float* samples, size_t count, double sampleRate);

  using SessionId = uint64_t;
  std::optional<SessionId> liveSessionID() const { return liveSessionID_; }

private:
  void setLiveTranscribing(bool value);
  void syncGate();
  void changed();
  void begin(SessionId session, bool granted, Cancellable take, std::function<void(bool)> done);
  void handleResult(std::optional<SessionId> session,
                    const std::optional<SpeechRecognitionResult>& result, bool failed);

  SpeechRecognitionSystem& system_;
  Executor& main_;
  bool isAvailable_ = false;
  SpeechAuthorizationStatus authorizationStatus_ = SpeechAuthorizationStatus::notDetermined;
  std::string liveTranscript_;
  bool isLiveTranscribing_ = false;
  std::shared_ptr<MicrophoneBufferGate> gate_;
  std::shared_ptr<SpeechRecognizer> speechRecognizer_;
  std::shared_ptr<SpeechAudioBufferRequest> liveRecognitionRequest_;
  std::shared_ptr<SpeechRecognitionTask> liveRecognitionTask_;
  std::optional<SessionId> liveSessionID_;
  SessionId nextSession_ = 1;
  // Answers that arrive after the service is gone find this expired.
  std::shared_ptr<SpeechRecognitionService*> self_;
};

} // namespace orv
