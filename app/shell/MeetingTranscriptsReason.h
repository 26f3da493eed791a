#pragma once

#include "app/dictation/transcription/WhisperModelStore.h"

#include <optional>
#include <string>

namespace orv {

// What keeps this computer from making meeting transcripts, in the words of the refusal: the
// Whisper model not yet on disk (with how its download stands) or no monitor of the sound output
// to hear the other side with, and what the user can do about it.
struct MeetingTranscriptsReason {
  bool modelOnDisk = false;
  WhisperModelStore::Phase modelPhase;
  bool hasOutputMonitor = false;

  // Nothing when transcripts can be made.
  std::optional<std::string> text() const;
  // This computer now: the model's files, the model store's phase and the sound server.
  static MeetingTranscriptsReason current();
};

} // namespace orv
