/*
 * Declares the data sent to ask for insights: new transcript segments with others as context, and
 * the topics, insights and speakers that go with them.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireInsight.h"
#include "common/MeetingWireSegment.h"
#include "common/MeetingWireSpeaker.h"
#include "common/MeetingWireTopic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The body of the "insights" meeting call.
struct MeetingInsightsRequest {
  std::string sessionID;
  // The reply has a baseRevision too, which lets a caller compare the two.
  int64_t baseRevision = 0;
  // A position in milliseconds, whereas the finalise request gives its duration in seconds.
  int64_t transcriptWatermarkMs = 0;
  std::vector<MeetingWireSegment> newSegments;
  std::vector<MeetingWireSegment> contextSegments;
  std::vector<MeetingWireTopic> topics;
  std::vector<MeetingWireInsight> insights;
  std::vector<MeetingWireSpeaker> speakers;

  static constexpr std::string_view jsonTypeName = "MeetingInsightsRequest";
  static MeetingInsightsRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingInsightsRequest&) const = default;
};

} // namespace orv
