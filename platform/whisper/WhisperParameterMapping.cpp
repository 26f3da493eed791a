#include "platform/whisper/WhisperParameterMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

// Usual decoding options that whisper.cpp has no field for, and what stands in:
//
// | option                       | in whisper.cpp                                               |
// |------------------------------|--------------------------------------------------------------|
// | temperature fallback count   | no count: it retries at temperature + k x increment while    |
// |                              | that stays at most 1.0. The increment is raised to           |
// |                              | (1 - temperature) / count when the given one would retry     |
// |                              | more often, so the count of retries holds (the steps grow)   |
// | top-k                        | none: a raised temperature samples from every token; one     |
// |                              | candidate per temperature (greedy best_of 1) stands in       |
// | sample length (224 tokens)   | fixed: half the text context less 4 (220 for every model)    |
// | prompt prefill               | always: start, language and task tokens are given, not       |
// |                              | predicted                                                    |
// | prefix tokens, suppressed    | none: nothing is forced or suppressed beyond suppress_blank  |
// | tokens                       | and whisper.cpp's own special-token rules                    |
// | first-token log-probability  | none: only the whole window's average is checked             |
// | threshold                    |                                                              |
// | clip timestamps, maximum     | none: the whole array is transcribed (offset_ms and          |
// | window seek, window clip     | duration_ms 0)                                               |
// | time                         |                                                              |
// | chunking strategy            | none: consecutive 30-second windows                          |
// | compression-ratio threshold  | entropy_thold, whisper.cpp's stand-in on the same scale:     |
// |                              | the token entropy of a repetitive window falls below it      |
whisper_full_params WhisperParameterMapping::fullParams(const WhisperDecodingOptions& options,
                                                        int threads) {
  whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  p.n_threads = std::max(1, options.concurrentWorkerCount.value_or(threads));

  p.print_progress = options.verbose;
  p.print_realtime = false; // lines go through our own log, never straight to stdout
  p.print_timestamps = options.verbose;
  p.print_special = !options.skipSpecialTokens;

  p.translate = options.task == WhisperDecodingOptions::Task::translate;
  p.language = options.language.c_str();
  p.detect_language = options.detectLanguage;

  p.temperature = options.temperature;
  p.temperature_inc = 0.0f;
  if (options.temperatureFallbackCount > 0) {
    float span = 1.0f - options.temperature;
    p.temperature_inc = std::max(options.temperatureIncrementOnFallback,
                                 span / float(options.temperatureFallbackCount));
  }
  p.greedy.best_of = 1;

  p.no_timestamps = options.withoutTimestamps;
  p.token_timestamps = options.wordTimestamps;
  p.max_initial_ts = options.maxInitialTimestamp.value_or(0.0f); // 0: no limit

  p.prompt_tokens = options.promptTokens.empty() ? nullptr : options.promptTokens.data();
  p.prompt_n_tokens = int(options.promptTokens.size());
  p.no_context = true; // one call never carries text over from an earlier one

  p.suppress_blank = options.suppressBlank;
  p.suppress_nst = false;
  // A window fails when its entropy falls below the threshold (entropy is never negative, so
  // 0 turns the check off), or when its average log-probability falls below its threshold
  // while the no-speech probability stays below its own.
  p.entropy_thold = options.compressionRatioThreshold.value_or(0.0f);
  p.logprob_thold = options.logProbThreshold.value_or(-std::numeric_limits<float>::infinity());
  p.no_speech_thold = options.noSpeechThreshold.value_or(std::numeric_limits<float>::infinity());
  return p;
}

int WhisperParameterMapping::audioContext(size_t sampleCount, int modelContext) {
  // 16,000 samples a second, 320 to a position; whole positions, rounded up.
  size_t positions = (sampleCount + 319) / 320;
  return int(std::min<size_t>(positions, size_t(std::max(modelContext, 0))));
}

} // namespace orv
