#pragma once

#include <string>

namespace orv {

// One speaker name proposed by the clean-up model.
struct MeetingNameGuess {
  std::string speaker; // the side: "You" or "Them", as proposed
  std::string name;    // the first name

  bool operator==(const MeetingNameGuess&) const = default;
};

} // namespace orv
