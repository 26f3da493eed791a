/*
 * Converts engines to and from their stored names.
 */
#include "app/dictation/transcription/TranscriptionEngine.h"

namespace orv {

std::string_view rawValue(TranscriptionEngine engine) {
  switch (engine) {
  case TranscriptionEngine::whisper:
    return "whisper";
  case TranscriptionEngine::speechAnalyzer:
    return "speechAnalyzer";
  case TranscriptionEngine::legacySpeechRecognizer:
    return "legacySpeechRecognizer";
  }
  return "";
}

std::optional<TranscriptionEngine> transcriptionEngineFromRaw(std::string_view raw) {
  // Names are compared through rawValue, so each is spelled once; a new engine must also join this
  // list, or its stored name will not read back.
  for (auto e : {TranscriptionEngine::whisper, TranscriptionEngine::speechAnalyzer,
                 TranscriptionEngine::legacySpeechRecognizer})
    if (rawValue(e) == raw)
      return e;
  return std::nullopt;
}

} // namespace orv
