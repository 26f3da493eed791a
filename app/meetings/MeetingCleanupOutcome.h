#pragma once

#include "app/meetings/MeetingTranscriptFix.h"
#include "app/meetings/MeetingTranscriptSummary.h"

#include <map>
#include <string>
#include <vector>

namespace orv {

// The result of one on-device clean-up of a finished meeting's transcript.
struct MeetingCleanupOutcome {
  std::string cleanedTranscript; // the whole transcript after fixes and speaker names
  MeetingTranscriptSummary summary;
  std::map<std::string, std::string> speakerNames; // "You" and/or "Them" to the accepted name
  std::vector<MeetingTranscriptFix> appliedFixes;  // in slice order
  long slicesDone = 0;                             // at least 1
  long slicesTotal = 0;

  bool operator==(const MeetingCleanupOutcome&) const = default;
};

} // namespace orv
