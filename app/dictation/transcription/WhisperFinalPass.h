#pragma once

#include "app/dictation/transcription/WhisperTakeAudio.h"
#include "app/dictation/transcription/WhisperTranscribing.h"
#include "base/Clock.h"
#include "base/DeadlineRace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The last run of a finished take through Whisper: the take's 24 kHz audio at 16 kHz, raced
// against a deadline. Every refusal is a WhisperFinalPassError; a cancelled take ends with
// RaceCancelled.
class WhisperFinalPass {
public:
  struct Result {
    std::string text;
    int64_t elapsedMilliseconds = 0; // from the conversion's start to the answer
  };
  using Completion = std::function<void(Outcome<Result>)>;

  // Runs the pass for `audio` on the main executor `main` (also the deadline's timer); `done`
  // is called there once. `whisper` may be absent. Cancelling the returned race ends the pass
  // with RaceCancelled; whatever it started is cancelled with it.
  static std::shared_ptr<DeadlineRace<std::string>> run(WhisperTranscribing* whisper,
                                                        const WhisperTakeAudio& audio,
                                                        const std::optional<std::string>& language,
                                                        double deadline, Executor& main,
                                                        Clock& clock, Completion done);

  // Signed 16-bit mono bytes at `rate` as 16 kHz float samples (an odd last byte is ignored);
  // empty on any failure.
  static std::vector<float> samples16k(const std::vector<uint8_t>& bytes, double rate);
};

} // namespace orv
