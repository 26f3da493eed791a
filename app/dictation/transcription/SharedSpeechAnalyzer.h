#pragma once

#include "platform/whisper/WhisperSpeechAnalyzer.h"

namespace orv {

// The decoding of the analyser: the store's options, the hints as a glossary prompt.
WhisperDecodingOptions whisperAnalyserDecoding(const WhisperRecognizer& model,
                                               const std::string& language,
                                               const std::vector<std::string>& hints);

// The process's speech analyser: Whisper on the model the shared store has loaded.
SpeechAnalyzer& sharedSpeechAnalyzer();

} // namespace orv
