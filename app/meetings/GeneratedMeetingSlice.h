#pragma once

#include "app/meetings/GeneratedMeetingSliceAction.h"

#include <string>
#include <vector>

namespace orv {

// What the model fills in for one slice of a live meeting's transcript.
struct GeneratedMeetingSlice {
  std::string topicTitle;
  std::vector<GeneratedMeetingSliceAction> actions;
  std::vector<std::string> decisions;
  std::string summaryLine;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedMeetingSlice";
  static GeneratedMeetingSlice decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
