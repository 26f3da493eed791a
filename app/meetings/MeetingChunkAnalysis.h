#pragma once

#include "app/meetings/MeetingNameGuess.h"
#include "app/meetings/MeetingTranscriptFix.h"

#include <string>
#include <vector>

namespace orv {

// The clean-up model's answer for one slice of a finished meeting's transcript.
struct MeetingChunkAnalysis {
  // A follow-up someone said they will do.
  struct Action {
    std::string text;
    std::string owner; // empty when nobody was named

    bool operator==(const Action&) const = default;
  };

  std::vector<MeetingTranscriptFix> fixes;
  std::vector<MeetingNameGuess> names;
  std::string overview; // may be empty
  std::vector<std::string> keyPoints;
  std::vector<std::string> decisions;
  std::vector<Action> actions;

  bool operator==(const MeetingChunkAnalysis&) const = default;
};

} // namespace orv
