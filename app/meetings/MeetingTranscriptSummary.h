#pragma once

#include "app/meetings/MeetingChunkAnalysis.h"

#include <string>
#include <vector>

namespace orv {

// The merged summary of a finished meeting.
struct MeetingTranscriptSummary {
  std::string overview;
  std::vector<std::string> keyPoints;
  std::vector<std::string> decisions;
  std::vector<MeetingChunkAnalysis::Action> actions;

  // The summary part of the meeting note: "Summary", "Key points", "Decisions" and
  // "Action items" sections, each only when its part is not empty; empty for an empty summary.
  std::string noteText() const;

  bool operator==(const MeetingTranscriptSummary&) const = default;
};

} // namespace orv
