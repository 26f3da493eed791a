#pragma once

#include "common/MeetingTranscriptSegment.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// A run of consecutive transcript segments of one speaker, named after its first segment.
struct MeetingTranscriptBlock {
  std::string id;
  std::optional<std::string> speakerID;
  std::vector<MeetingTranscriptSegment> segments; // never empty
  bool operator==(const MeetingTranscriptBlock&) const = default;
};

} // namespace orv
