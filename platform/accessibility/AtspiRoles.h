#pragma once

#include "platform/accessibility/Accessibility.h"

namespace orv {

// The role of an AT-SPI role number (AtspiRole, as both libatspi and the D-Bus interface give
// it); `other` for the roles readers do not tell apart.
AccessibilityRole roleFromAtspi(unsigned atspiRole);

} // namespace orv
