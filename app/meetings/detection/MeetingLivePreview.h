#pragma once

#include "platform/speech/SpeechAudioBufferRequest.h"
#include "platform/speech/SpeechRecognizer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The state of a live speech-recognition preview of a meeting, one channel per track. The
// application holds one and stops it when a meeting stops; nothing starts it yet. Main thread.
class MeetingLivePreview {
public:
  std::function<void(const std::string& you, const std::string& them)> onUpdate;

  class Channel {
  public:
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::shared_ptr<SpeechAudioBufferRequest> request;
    std::shared_ptr<SpeechRecognitionTask> task;
    std::string generation; // a fresh random identifier ends every result of the old one
    double startedAt = 0;
    double nextAttempt = 0;
    int failures = 0;
    std::string text;
  };

  std::optional<Channel> you;
  std::optional<Channel> them;
  bool active = false;
  bool microphoneOnly = false;

  // Inactive; each channel (you, then them) gets a new generation, its audio ended and its task
  // cancelled, and both are dropped.
  void stop();
};

} // namespace orv
