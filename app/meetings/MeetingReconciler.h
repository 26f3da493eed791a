#pragma once

#include "common/MeetingTrack.h"
#include "common/MeetingTranscriptSegment.h"
#include "common/MeetingTranscriptUpdate.h"

#include <map>
#include <string>
#include <vector>

namespace orv {

// The transcript of one track as its streaming transcriber delivers it.
struct MeetingReconciler {
  std::vector<MeetingTranscriptSegment> segments; // in delivery order, one entry per segment ID
  std::map<MeetingTrack, std::map<std::string, std::string>> aliases;

  // Folds one transcriber result in: a revised segment takes the place of the earlier version
  // under the same ID, so IDs stay stable; a new one is appended.
  void fold(const MeetingTranscriptUpdate& update);

  bool operator==(const MeetingReconciler&) const = default;
};

} // namespace orv
