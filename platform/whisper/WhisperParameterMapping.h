#pragma once

#include "platform/whisper/WhisperDecodingOptions.h"

#include <cstddef>
#include <whisper.h>

namespace orv {

// Decoding options onto whisper.cpp's parameters, field by field.
class WhisperParameterMapping {
public:
  // The whisper.cpp parameters for `options`; `threads` serves when the options name no thread
  // count. The result points into `options` (language, prompt), which must outlive its use.
  static whisper_full_params fullParams(const WhisperDecodingOptions& options, int threads);

  // Encoder positions for a take of `sampleCount` samples at 16 kHz: 50 a second (one per
  // 20 ms), rounded up, at most the model's `modelContext`. A short take then costs the encoder
  // only its own length instead of a whole 30-second window.
  static int audioContext(size_t sampleCount, int modelContext);
};

} // namespace orv
