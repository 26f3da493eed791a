#pragma once

#include "common/MeetingInsight.h"
#include "common/MeetingSpeaker.h"
#include "common/MeetingTopic.h"
#include "common/MeetingTranscriptSegment.h"
#include "common/MeetingWireInsight.h"
#include "common/MeetingWireSegment.h"
#include "common/MeetingWireSpeaker.h"
#include "common/MeetingWireTopic.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// How a session's transcript, topics, speakers and insights are put to the backend.
class MeetingWirePayload {
public:
  // The speaker's display name (even an empty one), else "You" for the owner, else "Speaker "
  // and the ordinal.
  static std::string label(const MeetingSpeaker& speaker);
  // The label of the first speaker with that ID; "Unknown speaker" without one.
  static std::string speakerLabel(const std::vector<MeetingSpeaker>& speakers,
                                  const std::optional<std::string>& speakerID);
  static MeetingWireSegment segment(const MeetingTranscriptSegment& segment,
                                    const std::vector<MeetingSpeaker>& speakers);
  // The topics not merged into another, in order.
  static std::vector<MeetingWireTopic> topics(const std::vector<MeetingTopic>& topics);
  static std::vector<MeetingWireSpeaker> speakers(const std::vector<MeetingSpeaker>& speakers);
  // Every insight, its evidence spelled out with the segments `lookup` finds.
  using SegmentLookup = std::function<const MeetingTranscriptSegment*(const std::string& id)>;
  static std::vector<MeetingWireInsight> insights(const std::vector<MeetingInsight>& insights,
                                                  const SegmentLookup& lookup,
                                                  const std::vector<MeetingSpeaker>& speakers);
};

} // namespace orv
