#pragma once

#include "base/StrictJson.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orv {

// One local repository that may hold a review card's project; higher scores match better.
struct MeetingRepoCandidate {
  std::string path;
  std::string name;
  std::vector<std::string> aliases;
  double score = 0;

  static constexpr std::string_view jsonTypeName = "MeetingRepoCandidate";
  static MeetingRepoCandidate decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingRepoCandidate&) const = default;
};

} // namespace orv

template <> struct std::hash<orv::MeetingRepoCandidate> {
  size_t operator()(const orv::MeetingRepoCandidate& value) const;
};
