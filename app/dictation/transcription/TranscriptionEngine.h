#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The engines of the on-device file transcriber, with their stored names.
enum class TranscriptionEngine { whisper, speechAnalyzer, legacySpeechRecognizer };

std::string_view rawValue(TranscriptionEngine engine);
// Exactly the three stored names; anything else (even "Whisper") gives nothing.
std::optional<TranscriptionEngine> transcriptionEngineFromRaw(std::string_view raw);

} // namespace orv
