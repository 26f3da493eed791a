#pragma once

#include "common/MeetingTranscriptSegment.h"

namespace orv {

// One result of a track's streaming transcriber: a new or revised segment.
struct MeetingTranscriptUpdate {
  MeetingTranscriptSegment segment;

  bool operator==(const MeetingTranscriptUpdate&) const = default;
};

} // namespace orv
