#pragma once

#include "platform/speech/SpeechLocale.h"

#include <string>
#include <vector>

namespace orv {

// Failures of on-device transcription, with the text the user sees.
struct TranscriptionError {
  enum class Kind {
    modelNotInstalled, // carries the locale
    permissionDenied,
    recognizerUnavailable,
    modelDownloading,
    emptyAudio,
    timedOut,
  };
  Kind kind = Kind::recognizerUnavailable;
  SpeechLocale locale; // modelNotInstalled only

  static TranscriptionError modelNotInstalled(SpeechLocale locale) {
    return {Kind::modelNotInstalled, std::move(locale)};
  }
  static TranscriptionError of(Kind kind) { return {kind, {}}; }
  std::string description() const;
  bool operator==(const TranscriptionError&) const = default;
};

// Recognition hints as a recogniser receives them: the first 100, in the caller's order.
std::vector<std::string> limitedRecognitionHints(const std::vector<std::string>& hints);

} // namespace orv
