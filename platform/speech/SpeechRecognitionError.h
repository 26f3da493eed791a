#pragma once

#include <string>

namespace orv {

// A failure reported by a recognition task.
struct SpeechRecognitionError {
  enum class Code {
    modelNotInstalled,     // no model for the recogniser's locale
    recognizerUnavailable, // the decoder could not be created
    unreadableAudio,       // the file could not be opened or decoded
  };
  Code code = Code::recognizerUnavailable;
  std::string message;
};

} // namespace orv
