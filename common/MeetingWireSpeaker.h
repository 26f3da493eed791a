#pragma once

#include "base/StrictJson.h"
#include "common/MeetingSpeakerNameSource.h"

#include <string>

namespace orv {

// One speaker of a meeting, as the backend sees it.
struct MeetingWireSpeaker {
  std::string id;
  std::string label;
  bool isOwner = false;
  MeetingSpeakerNameSource nameSource = MeetingSpeakerNameSource::unknown;

  static constexpr std::string_view jsonTypeName = "MeetingWireSpeaker";
  static MeetingWireSpeaker decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireSpeaker&) const = default;
};

} // namespace orv
