#pragma once

#include "base/JsonReader.h"
#include "base/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// One timed piece of a meeting transcript, relative to its track file or, once placed, to the
// start of the capture.
struct MeetingSegment {
  double start = 0;
  double end = 0;
  std::string text;
  std::optional<double> noSpeechProb; // the recogniser's belief that this is not speech

  static constexpr std::string_view jsonTypeName = "MeetingSegment";
  static MeetingSegment decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingSegment&) const = default;
};

} // namespace orv
