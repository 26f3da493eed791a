/*
 * Trims afresh on each call and leaves nameText as typed, so canSave and the saved name agree.
 */
#include "app/meetings/panel/MeetingRenameForm.h"

#include "base/TextTrimming.h"

namespace orv {

std::optional<std::string> MeetingRenameForm::committedName() const {
  auto trimmed = TextTrimming::trimmed(nameText);
  if (trimmed.empty())
    return std::nullopt;
  return trimmed;
}

} // namespace orv
