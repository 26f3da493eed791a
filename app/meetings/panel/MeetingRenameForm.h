#pragma once

#include <optional>
#include <string>

namespace orv {

// The text of a rename popover: saving hands on the name trimmed of white space and line
// breaks, and a blank name is refused (nothing is saved, the popover stays open).
struct MeetingRenameForm {
  std::string nameText;

  bool canSave() const { return committedName().has_value(); }
  // The name to save, or nothing while it is blank.
  std::optional<std::string> committedName() const;
};

} // namespace orv
