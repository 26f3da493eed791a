#pragma once

#include <string>

namespace orv {

// Why the desktop's global-shortcuts portal gives no keys.
enum class ShortcutsPortalError {
  noSessionBus,      // no session bus to reach a portal on
  noPortal,          // no desktop portal answers
  noGlobalShortcuts, // the portal has no global shortcuts (an older portal or desktop)
  sessionRefused,    // the portal refused the shortcuts session
  bindingRefused,    // the desktop refused to bind the shortcuts
  portalGone,        // the portal or the desktop's session went away
};

// What the user reads, one sentence.
std::string shortcutsPortalErrorText(ShortcutsPortalError error);

} // namespace orv
