#pragma once

#include "app/dictation/styler/GeneratedMeetingAction.h"

#include <string>
#include <vector>

namespace orv::OnDeviceStyler {

// The meeting notes the model fills in for a meeting take.
struct GeneratedMeeting {
  std::vector<std::string> notes;
  std::vector<std::string> decisions;
  std::vector<GeneratedMeetingAction> actions;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedMeeting";
  static GeneratedMeeting decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv::OnDeviceStyler
