#pragma once

#include <string>

namespace orv {

// One correction of a speech-recognition mistake, as the clean-up model proposes it.
struct MeetingTranscriptFix {
  std::string wrong; // the mistaken words exactly as they stand in the transcript
  std::string right; // the words that were meant

  bool operator==(const MeetingTranscriptFix&) const = default;
};

} // namespace orv
