#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A note as served to a coding agent: the body is the enhanced text when the note has one,
// otherwise its transcript; the creation time is the backend's text unchanged.
struct AgentReadableNote {
  int64_t id = 0;
  std::string title;
  std::string text;
  std::string createdAt;
  bool operator==(const AgentReadableNote&) const = default;
};

} // namespace orv
