/*
 * Gives each portal error its sentence for the user.
 */
#include "platform/hotkeys/ShortcutsPortalError.h"

namespace orv {

std::string shortcutsPortalErrorText(ShortcutsPortalError error) {
  // There is no default label, so a compiler that checks switches over enums can point out an
  // enumerator added without a text.
  switch (error) {
  case ShortcutsPortalError::noSessionBus:
    return "There is no session bus, so the desktop's shortcuts cannot be reached.";
  case ShortcutsPortalError::noPortal:
    return "No desktop portal answers, so the desktop cannot give Orvindle its keys.";
  case ShortcutsPortalError::noGlobalShortcuts:
    return "This desktop's portal has no global shortcuts.";
  case ShortcutsPortalError::sessionRefused:
    return "The desktop refused Orvindle's shortcuts.";
  case ShortcutsPortalError::bindingRefused:
    return "The desktop did not bind Orvindle's shortcuts.";
  case ShortcutsPortalError::portalGone:
    return "The desktop's shortcuts portal went away.";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "The desktop's shortcuts are unavailable.";
}

} // namespace orv
