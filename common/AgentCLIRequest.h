#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"

#include <string>

namespace orv {

// What a handoff gives the agent: the task and its source material. On the launcher's socket
// "createdAt" is a JSON number of seconds since 2001-01-01 00:00:00 UTC; all six keys are
// required and unknown keys are ignored.
struct AgentCLIRequest {
  std::string task;
  std::string title;
  std::string transcript;
  std::string noteText;
  WallTime createdAt;
  std::string timeZone;

  static constexpr std::string_view jsonTypeName = "AgentCLIRequest";
  static AgentCLIRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const AgentCLIRequest&) const = default;

  // Seconds since 2001-01-01 00:00:00 UTC, and back.
  static double referenceSeconds(WallTime date);
  static WallTime fromReferenceSeconds(double seconds);
};

} // namespace orv
