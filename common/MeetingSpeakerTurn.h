#pragma once

#include "common/MeetingTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One turn found by a track's diariser, before it is mapped to a meeting speaker. The local
// label is valid only within that track's diariser session.
struct MeetingSpeakerTurn {
  MeetingTrack track = MeetingTrack::microphone;
  std::string localLabel;
  int64_t startMs = 0;
  int64_t endMs = 0;
  std::optional<std::vector<float>> embedding;

  bool operator==(const MeetingSpeakerTurn&) const = default;
};

} // namespace orv
