#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/dictation/take/TranscriptionResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// What a finished take hands to its note: the note keeps what was transcribed, not the text
// that was delivered.
struct TakeNote {
  TranscriptionResult result;
  std::string title;
  double durationSeconds = 0;
  std::optional<NoteSourceContext> source;
  int64_t userId = 0;
  std::string audio;      // the recording's bytes
  bool delivered = false; // the text reached the user (delivered, held or put into review)

  // The result's title, else its transcript's first six words joined by single spaces.
  static std::string titleFor(const TranscriptionResult& result);
};

} // namespace orv
