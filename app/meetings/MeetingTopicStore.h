#pragma once

#include "common/MeetingTopic.h"
#include "common/MeetingTopicOp.h"
#include "common/MeetingTranscriptSegment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The topics of one live meeting and the batches of topic operations applied to them. A batch
// is checked whole before anything changes, so it applies completely or not at all. Each
// topic's segments stay in time order, its episodes are derived from the segments, merged
// topics stay listed with a link to the topic they went into, and the list stays in display
// order. A value owned by the session; the owner checks and advances `revision`.
class MeetingTopicStore {
public:
  struct SpeakerHint {
    std::string speakerID;
    std::string name;
    std::optional<std::string> evidenceSegmentID;

    bool operator==(const SpeakerHint&) const = default;
  };

  std::vector<MeetingTopic> topics;
  int64_t revision = 0;
  std::vector<SpeakerHint> speakerHints; // in arrival order, repeats kept

  // Applies `ops`, which may name the segments in `segments`. Throws MeetingLiveError::backend
  // (422 and the reason) for an invalid batch and then leaves the store as it was. Never
  // changes `revision`.
  void apply(const std::vector<MeetingTopicOp>& ops,
             const std::vector<MeetingTranscriptSegment>& segments);

  bool operator==(const MeetingTopicStore&) const = default;
};

} // namespace orv
