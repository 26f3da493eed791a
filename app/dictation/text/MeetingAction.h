#pragma once

#include <string>

namespace orv::OnDeviceStyler {

// One follow-up action of a meeting-notes answer.
struct MeetingAction {
  std::string owner;
  std::string task;
  std::string due; // may be empty

  bool operator==(const MeetingAction&) const = default;
};

} // namespace orv::OnDeviceStyler
