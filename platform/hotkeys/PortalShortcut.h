#pragma once

#include <string>

namespace orv {

// One shortcut of the desktop's global-shortcuts portal: what the application asks for, and
// what the desktop bound. Triggers are in the portal's key names ("CTRL+ALT+D"); the bound one
// is the desktop's own description of it ("Ctrl+Alt+D"), empty while nothing is bound.
struct PortalShortcut {
  std::string id;
  std::string description;
  std::string preferredTrigger;
  std::string triggerDescription;
};

} // namespace orv
