#pragma once

#include "platform/hotkeys/DesktopKeys.h"

#include <string>
#include <vector>

namespace orv {

// What Settings > Keyboard and the onboarding's key step say about the way the keys reach
// Orvindle on this desktop, and what the user does there.
struct DesktopKeysGuide {
  struct Shortcut {
    std::string name;    // "Dictation"
    std::string trigger; // the desktop's own description, or "Not bound"
    bool operator==(const Shortcut&) const = default;
  };

  std::string heading;                // "Global shortcuts of KDE Plasma"
  std::string body;                   // what works and what to do
  std::string brief;                  // one sentence for the onboarding's key step; empty on X11
  std::vector<Shortcut> shortcuts;    // the desktop's shortcuts, on the portal's way only
  bool offersKeyChooser = true;       // the X key chooser: X11 only
  bool offersChangeShortcuts = false; // the desktop can change its shortcuts for Orvindle

  static DesktopKeysGuide describe(const DesktopKeys::Snapshot& keys, const std::string& fnName);
  static DesktopKeysGuide current(const std::string& fnName) {
    return describe(DesktopKeys::current(), fnName);
  }
  // Where the desktop keeps Orvindle's shortcuts; empty where it has no such place.
  static std::string whereToChange(const std::string& desktop);
};

} // namespace orv
