#include "platform/accessibility/AtspiRoles.h"

#include <atspi/atspi-constants.h>

namespace orv {

AccessibilityRole roleFromAtspi(unsigned atspiRole) {
  switch (atspiRole) {
  case ATSPI_ROLE_FRAME:
    return AccessibilityRole::frame;
  case ATSPI_ROLE_WINDOW:
    return AccessibilityRole::window;
  case ATSPI_ROLE_PANEL:
    return AccessibilityRole::panel;
  case ATSPI_ROLE_SECTION:
    return AccessibilityRole::section;
  case ATSPI_ROLE_SCROLL_PANE:
    return AccessibilityRole::scrollPane;
  case ATSPI_ROLE_DOCUMENT_WEB:
    return AccessibilityRole::documentWeb;
  case ATSPI_ROLE_DOCUMENT_FRAME:
    return AccessibilityRole::documentFrame;
  case ATSPI_ROLE_TOOL_BAR:
    return AccessibilityRole::toolBar;
  case ATSPI_ROLE_MENU_BAR:
    return AccessibilityRole::menuBar;
  case ATSPI_ROLE_TEXT:
  case ATSPI_ROLE_ENTRY:
    return AccessibilityRole::text;
  case ATSPI_ROLE_DIALOG:
    return AccessibilityRole::dialog;
  case ATSPI_ROLE_PUSH_BUTTON:
    return AccessibilityRole::pushButton;
  case ATSPI_ROLE_PASSWORD_TEXT:
    return AccessibilityRole::passwordText;
  default:
    return AccessibilityRole::other;
  }
}

} // namespace orv
