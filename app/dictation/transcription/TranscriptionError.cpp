/*
 * Turns a transcription failure into its user-facing sentence and caps the list of recognition
 * hints.
 */
#include "app/dictation/transcription/TranscriptionError.h"

namespace orv {

std::string TranscriptionError::description() const {
  switch (kind) {
  case Kind::modelNotInstalled:
    // The one message that uses the locale: its identifier is inserted as it stands, so an error
    // of this kind needs the locale filled in.
    return "The on-device speech model for " + locale.identifier +
           " is not installed on this computer. Install the speech package for that language, or "
           "pick a different dictation language in Settings.";
  case Kind::permissionDenied:
    return "Speech recognition permission is needed to transcribe on this computer. Allow the "
           "speech service, then try again.";
  case Kind::recognizerUnavailable:
    return "On-device transcription is not available on this computer right now.";
  case Kind::modelDownloading:
    return "The on-device speech model is still downloading. Try again in a few minutes.";
  case Kind::emptyAudio:
    return "No speech was detected in the recording.";
  case Kind::timedOut:
    return "Transcription took too long and was stopped. The recording is still on this computer.";
  }
  return {};
}

std::vector<std::string> limitedRecognitionHints(const std::vector<std::string>& hints) {
  constexpr size_t limit = 100;
  // Exactly 100 hints are returned whole; of 250, the entries at 0 to 99 are kept. The check also
  // ensures that begin() + limit stays inside the list.
  if (hints.size() <= limit)
    return hints;
  return {hints.begin(), hints.begin() + limit};
}

} // namespace orv
