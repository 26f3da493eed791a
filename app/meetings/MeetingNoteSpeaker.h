#pragma once

#include "app/meetings/MeetingParagraph.h"

#include <string>

namespace orv {

// One side of a meeting note as the note view lists it.
struct MeetingNoteSpeaker {
  MeetingParagraph::Side side = MeetingParagraph::Side::none;
  std::string label; // the name shown
  int lines = 0;     // how many full paragraphs belong to the side

  std::string id() const { return side == MeetingParagraph::Side::you ? "you" : "them"; }
  bool operator==(const MeetingNoteSpeaker&) const = default;
};

} // namespace orv
