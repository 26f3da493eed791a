#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// A failure of the recogniser itself: the model would not load, an audio file would not read,
// whisper.cpp failed, or the caller cancelled the transcription.
struct WhisperRecognizerError : std::runtime_error {
  enum class Code { load, audio, transcription, cancelled };
  WhisperRecognizerError(Code code, const std::string& detail)
      : std::runtime_error(detail), code(code) {}
  Code code;
};

} // namespace orv
