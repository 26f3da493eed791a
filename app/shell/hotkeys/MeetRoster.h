#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// The participants read from a call: the other people, the user's own name when shown, and the
// names read with confidence.
struct MeetRoster {
  std::vector<std::string> others;
  std::optional<std::string> you;
  std::set<std::string> confident;

  // The kept roster with a fresh reading: kept names first, then fresh names not yet present in
  // any letter case (fresh spelling, fresh order); the kept `you` unless absent; both
  // confident sets.
  static MeetRoster merging(const MeetRoster& kept, const MeetRoster& fresh);

  bool operator==(const MeetRoster&) const = default;
};

} // namespace orv
