#pragma once

#include "platform/screens/Screens.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace orv {

// The displays of the running Qt GUI application on X11: Qt's screens for frames and work
// areas, RandR for the output ids, Qt's cursor for the pointer. Needs a QGuiApplication. The
// focused window's screen is the RandR monitor (Qt names its screens after them) holding the
// middle of the desktop's active window (_NET_ACTIVE_WINDOW, which the window manager keeps),
// or, where a reader of the focused area is given and answers, the middle of that area.
class X11Screens final : public Screens {
public:
  X11Screens();
  ~X11Screens() override;
  // The application's one instance, made on first use (after the GUI application exists).
  static X11Screens& shared();
  std::vector<Screen> screens() const override;
  ScreenPoint pointerLocation() const override;
  std::optional<Screen> focusedWindowScreen() const override;
  // In a Wayland session XWayland knows only its own windows; the compositor knows the output
  // the focus is on: `area` reads it, in the X server's top-down pixels (XWayland's screen
  // follows the compositor's layout), none when it cannot tell.
  void setFocusedArea(std::function<std::optional<ScreenRect>()> area);

private:
  // Qt's screens, the primary first, each with Qt's name for it.
  std::vector<std::pair<std::string, Screen>> namedScreens() const;

  std::function<std::optional<ScreenRect>()> focusedArea_;
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

} // namespace orv
