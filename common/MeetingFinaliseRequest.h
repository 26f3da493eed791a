/*
 * Declares the data sent to finalise a meeting: the session, its length and the lists describing
 * what was said and found. The lists hold the wire types, not the types used in the session
 * snapshot.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireInsight.h"
#include "common/MeetingWireSegment.h"
#include "common/MeetingWireSpeaker.h"
#include "common/MeetingWireTopic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The body of the "finalise" meeting call.
struct MeetingFinaliseRequest {
  std::string sessionID;
  std::optional<std::string> title;
  // The zero is only for a newly made request, as decode requires the key.
  int64_t durationSeconds = 0;
  std::vector<MeetingWireSegment> segments;
  std::vector<MeetingWireTopic> topics;
  std::vector<MeetingWireInsight> insights;
  std::vector<MeetingWireSpeaker> speakers;

  static constexpr std::string_view jsonTypeName = "MeetingFinaliseRequest";
  static MeetingFinaliseRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingFinaliseRequest&) const = default;
};

} // namespace orv
