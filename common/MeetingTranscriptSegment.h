#pragma once

#include "base/StrictJson.h"
#include "common/MeetingTrack.h"
#include "common/MeetingWord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One stretch of recognised speech on one track: the unit of the transcript, of topic
// assignment and of evidence. Read leniently: missing keys take their defaults.
struct MeetingTranscriptSegment {
  std::string id;
  MeetingTrack track = MeetingTrack::microphone;
  int64_t startMs = 0;
  int64_t endMs = 0;
  std::string text;
  std::vector<MeetingWord> words;
  std::optional<std::string> speakerID;
  bool isFinal = true;
  int64_t revision = 0;

  static constexpr std::string_view jsonTypeName = "MeetingTranscriptSegment";
  static MeetingTranscriptSegment decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingTranscriptSegment&) const = default;
};

} // namespace orv
