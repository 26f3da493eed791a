#pragma once

#include "base/Clock.h"
#include "platform/accessibility/Accessibility.h"

#include <optional>
#include <string>

namespace orv {

// What a browser's focused window shows, read from its accessibility tree: the address of the
// first element that gives one with a host (breadth first, toolbars and menu bars skipped, so
// the address bar and bookmarks are never taken), else the host its title names.
struct FocusedBrowserAddress {
  std::optional<std::string> url;  // the address as the element gives it
  std::optional<std::string> host; // the address's host as written, else the title's host

  // Reads the focused window of the process `processIdentifier`. Each request is bounded at
  // 0.12 s; the walk looks at 60 elements at most, 40 children of each, and gives up with
  // nothing once 0.25 s have passed on `clock`. Nothing without accessibility trust or a focused
  // window. Blocks the calling thread while the browser answers.
  static FocusedBrowserAddress read(Accessibility& accessibility, const Clock& clock,
                                    int processIdentifier);
};

// The roles of the elements that may carry a page's address (web areas, their groups and
// scroll areas, windows).
bool holdsAddress(AccessibilityRole role);

// The host shown in the focused window of a browser process (as its address writes it).
std::optional<std::string>
focusedBrowserHost(int processIdentifier, Accessibility& accessibility = Accessibility::shared(),
                   const Clock& clock = Clock::system());
// The address shown in the focused window of a browser process; nothing when only its title
// could be read.
std::optional<std::string> focusedBrowserURL(int processIdentifier,
                                             Accessibility& accessibility = Accessibility::shared(),
                                             const Clock& clock = Clock::system());

} // namespace orv
