#pragma once

#include <optional>
#include <string>

namespace orv {

// One block of a meeting transcript as the note view shows it.
struct MeetingParagraph {
  enum class Side { you, them, none };

  int id = 0;                           // the position in the list it was built into
  std::optional<std::string> timestamp; // the text between "[" and "]", e.g. "03:07"
  std::optional<std::string> speaker;   // the label without its mark
  Side side = Side::none;
  std::string text;

  bool operator==(const MeetingParagraph&) const = default;
};

} // namespace orv
