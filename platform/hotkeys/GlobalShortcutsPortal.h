#pragma once

#include "platform/hotkeys/PortalShortcut.h"
#include "platform/hotkeys/ShortcutsPortalError.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// A client of the desktop's global-shortcuts portal (org.freedesktop.portal.GlobalShortcuts):
// registers the shortcuts, reports their presses and releases, and what the desktop bound.
// It speaks on a connection of its own, on a thread of its own: the host registry ties an
// application id to the connection that registers first, so no other portal call of the
// process (the appearance's settings read on Qt's connection) can come before it; handlers run
// on that thread. Presses carry no time: the desktop's time stamps are not usable (KDE sends
// 0), so the receiver takes its own, and a held key repeats its activation (about every 40 ms
// on KDE): the receiver ignores repeats.
class GlobalShortcutsPortal {
public:
  struct Options {
    std::string busAddress; // empty: the session bus
    std::string appId;      // the desktop file's name without ".desktop"; registered where the
                            // portal has a host registry
    // A fixed session token: where the portal knows no application id, KDE names the
    // shortcuts' component after it, so the user's bindings carry over to the next start.
    std::string sessionToken = "orvindle";
    std::chrono::milliseconds callTimeout{10000};
    // How long the desktop may take over a binding it asks the user about.
    std::chrono::milliseconds bindTimeout{300000};
  };
  struct Handlers {
    std::function<void(const std::string& id)> onActivated;
    std::function<void(const std::string& id)> onDeactivated;
    // Every shortcut asked for, with what the desktop bound (an empty trigger: not bound);
    // after the session starts, after a ListShortcuts, and when the user changes a binding.
    std::function<void(const std::vector<PortalShortcut>&)> onBound;
    // The session could not start, the binding was refused, or the portal went away later.
    std::function<void(ShortcutsPortalError, const std::string& detail)> onFailed;
  };

  explicit GlobalShortcutsPortal(Options options);
  ~GlobalShortcutsPortal();
  GlobalShortcutsPortal(const GlobalShortcutsPortal&) = delete;
  GlobalShortcutsPortal& operator=(const GlobalShortcutsPortal&) = delete;

  // Starts the session on the portal's thread; the outcome comes through the handlers.
  void start(std::vector<PortalShortcut> shortcuts, Handlers handlers);
  // Closes the session and ends the thread.
  void stop();
  // Asks the desktop again what it bound (ListShortcuts); the answer comes through onBound.
  void refresh();
  // Lets the user change the bindings where the desktop offers it (ConfigureShortcuts, else
  // BindShortcuts, which opens the shortcut settings on KDE).
  void configure();

  // The portal's version of the interface, once known; 0 before or without one.
  unsigned version() const;

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

} // namespace orv
