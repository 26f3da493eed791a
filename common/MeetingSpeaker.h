#pragma once

#include "base/StrictJson.h"
#include "common/MeetingSpeakerNameSource.h"
#include "common/MeetingTrack.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// One person the session has told apart. Read leniently: missing keys take their defaults.
struct MeetingSpeaker {
  std::string id;
  MeetingTrack track = MeetingTrack::microphone;
  int64_t ordinal = 0;
  std::optional<std::string> displayName;
  MeetingSpeakerNameSource nameSource = MeetingSpeakerNameSource::unknown;
  bool isOwner = false;
  double talkSeconds = 0;

  static constexpr std::string_view jsonTypeName = "MeetingSpeaker";
  static MeetingSpeaker decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingSpeaker&) const = default;
};

} // namespace orv
