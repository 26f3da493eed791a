#pragma once

#include "platform/hotkeys/PortalShortcut.h"
#include "platform/hotkeys/ShortcutsPortalError.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Where the dictation key's shortcuts stand on the desktop's global-shortcuts portal.
struct PortalKeysStatus {
  enum class State { off, starting, bound, failed };
  State state = State::off;
  // Every shortcut asked for, with the trigger the desktop bound (empty: not bound).
  std::vector<PortalShortcut> shortcuts;
  std::optional<ShortcutsPortalError> error;
  std::string detail; // the portal's own words, for the log

  // The desktop's trigger for a shortcut id; empty when it bound none.
  std::string trigger(const std::string& id) const {
    for (const auto& s : shortcuts)
      if (s.id == id)
        return s.triggerDescription;
    return {};
  }
  bool anyBound() const {
    for (const auto& s : shortcuts)
      if (!s.triggerDescription.empty())
        return true;
    return false;
  }
};

} // namespace orv
