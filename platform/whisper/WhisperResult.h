#pragma once

#include <string>
#include <vector>

namespace orv {

// One text token of a result with its audio time (seconds from the start of the samples);
// the times are whisper.cpp's token timestamps, zero when they were not asked for.
struct WhisperToken {
  std::string text;
  double start = 0;
  double end = 0;
};

// One piece of a transcription's output (whisper.cpp: a segment), with its text, its time
// range and its text tokens (special tokens left out).
struct WhisperResult {
  std::string text;
  double start = 0;
  double end = 0;
  std::vector<WhisperToken> tokens;
};

} // namespace orv
