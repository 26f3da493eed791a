#pragma once

#include "platform/workspace/DesktopEntries.h"

#include <string>

namespace orv {

// Opens installed applications named by the identifiers of the original tables
// ("com.tinyspeck.slackmacgap"): the desktop file found for the identifier is launched through
// GIO, its Exec line split into words and started directly (no shell), without waiting for it.
class ApplicationLauncher {
public:
  // False when no installed application has the identifier or it could not be started. The
  // desktop files are read afresh for each call, so an application installed meanwhile is found.
  static bool open(const std::string& bundleIdentifier);
  static bool open(const std::string& bundleIdentifier, const DesktopEntries& entries);
};

} // namespace orv
