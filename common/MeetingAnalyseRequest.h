/*
 * Carries what one "analyse" call sends: the session, a revision, a watermark and the lists that
 * go with them, as one comparable value with a JSON form.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireSegment.h"
#include "common/MeetingWireSpeaker.h"
#include "common/MeetingWireTopic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The body of the "analyse" meeting call.
struct MeetingAnalyseRequest {
  std::string sessionID;
  // MeetingAnalyseResponse has a field of the same name and type, so a reply can be matched to its
  // request.
  int64_t baseRevision = 0;
  int64_t transcriptWatermarkMs = 0;
  std::vector<MeetingWireSegment> newSegments;
  std::vector<MeetingWireSegment> contextSegments;
  std::vector<MeetingWireTopic> topics;
  std::vector<MeetingWireSpeaker> speakers;
  std::vector<std::string> attendeeNames;

  static constexpr std::string_view jsonTypeName = "MeetingAnalyseRequest";
  static MeetingAnalyseRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingAnalyseRequest&) const = default;
};

} // namespace orv
