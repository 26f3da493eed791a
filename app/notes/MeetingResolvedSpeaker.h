#pragma once

#include <string>

namespace orv {

// One side of a meeting as its labels, avatars and chips show it.
struct MeetingResolvedSpeaker {
  std::string name;     // the text shown
  bool isNamed = false; // a name of its own, not the default "You" or "Them"
  bool isYou = false;   // the user's own side
  int lines = 0;        // the side's lines in the full transcript

  bool operator==(const MeetingResolvedSpeaker&) const = default;
};

} // namespace orv
