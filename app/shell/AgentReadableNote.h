#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A note as served to a coding agent.
struct AgentReadableNote {
  int64_t id = 0;
  std::string title;
  std::string text;
  std::string createdAt;
  bool operator==(const AgentReadableNote&) const = default;
};

} // namespace orv
