#pragma once

#include <string>
#include <vector>

namespace orv {

// What the on-device analysis made of one transcript slice.
struct MeetingOnDeviceDigest {
  struct Action {
    std::string text;
    std::string owner; // who is to do it, as named

    bool operator==(const Action&) const = default;
  };

  std::string topicTitle;
  std::string summaryLine;
  std::vector<Action> actions;
  std::vector<std::string> decisions;

  bool operator==(const MeetingOnDeviceDigest&) const = default;
};

} // namespace orv
