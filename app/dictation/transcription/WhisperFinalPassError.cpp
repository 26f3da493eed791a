/*
 * Maps each reason for a missing Whisper transcript to a sentence for the user.
 */
#include "app/dictation/transcription/WhisperFinalPassError.h"

namespace orv {

std::string description(WhisperFinalPassError error) {
  switch (error) {
  case WhisperFinalPassError::notReady:
    return "The on-device speech model is not loaded.";
  case WhisperFinalPassError::language:
    return "The on-device speech model does not have this language.";
  case WhisperFinalPassError::overflow:
    return "The take is longer than the on-device speech model is given.";
  case WhisperFinalPassError::empty:
    return "The on-device speech model heard no words.";
  case WhisperFinalPassError::timedOut:
    return "The on-device speech model did not finish in time.";
  case WhisperFinalPassError::engine:
    return "The on-device speech model failed.";
  }
  // Reached only by a value outside the enumerators, which then reads like an engine failure. The
  // switch has no default, so compilers can warn when a new reason lacks its message.
  return "The on-device speech model failed.";
}

} // namespace orv
