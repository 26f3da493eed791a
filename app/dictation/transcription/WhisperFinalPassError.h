#pragma once

#include "base/RawEnum.h"

#include <string>

namespace orv {

// Why the Whisper path gave no text: the store's own refusals and those of the final pass. The
// raw value is the code written to the trace log; equality goes by it.
enum class WhisperFinalPassError { notReady, language, overflow, empty, timedOut, engine };

template <> struct EnumCases<WhisperFinalPassError> {
  static constexpr std::string_view typeName = "WhisperFinalPassError";
  static constexpr std::array cases{
      std::pair{WhisperFinalPassError::notReady, std::string_view("whisper-not-ready")},
      std::pair{WhisperFinalPassError::language, std::string_view("whisper-language")},
      std::pair{WhisperFinalPassError::overflow, std::string_view("whisper-overflow")},
      std::pair{WhisperFinalPassError::empty, std::string_view("whisper-empty")},
      std::pair{WhisperFinalPassError::timedOut, std::string_view("whisper-timeout")},
      std::pair{WhisperFinalPassError::engine, std::string_view("whisper-engine")},
  };
};

// The message the user sees.
std::string description(WhisperFinalPassError error);

} // namespace orv
