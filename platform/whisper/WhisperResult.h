#pragma once

#include <string>

namespace orv {

// One piece of a transcription's output (whisper.cpp: a segment), with its text.
struct WhisperResult {
  std::string text;
};

} // namespace orv
