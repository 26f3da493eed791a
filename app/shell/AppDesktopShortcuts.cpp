#include "app/shell/AppDesktopShortcuts.h"

#include "base/Log.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/DesktopKeys.h"
#include "platform/hotkeys/GnomeDesktop.h"
#include "platform/hotkeys/PortalChordKeys.h"
#include "platform/hotkeys/SwayChordBindings.h"
#include "platform/workspace/DesktopSession.h"

#include <cstdlib>

namespace orv {
AppDesktopShortcuts::AppDesktopShortcuts() = default;
AppDesktopShortcuts::~AppDesktopShortcuts() {
  stop();
}

void AppDesktopShortcuts::start(KeyMonitor& monitor, std::function<void(int64_t)> portalActivated) {
  stop();
  auto* chords = dynamic_cast<ChordKeyMonitor*>(&monitor);
  if (!chords) {
    DesktopKeys::setRoute(DesktopKeys::Route::x11, {});
    return;
  }
  const DesktopSession session = DesktopSession::current();
  if (const char* sway = std::getenv("SWAYSOCK"); sway && *sway) {
    swayBindings_ = std::make_unique<SwayChordBindings>(*chords, sway);
    swayBindings_->start();
  }
  const std::string desktop = session.compositor == DesktopSession::Compositor::other
                                  ? std::string()
                                  : std::string(DesktopSession::compositorName(session.compositor));
  std::optional<int> shell;
  if (session.compositor == DesktopSession::Compositor::gnome)
    shell = GnomeDesktop::shellMajorVersion(1000);
  if (!asksDesktopPortal(session.compositor, shell)) {
    // The command form, bound in the compositor's configuration or GNOME's custom shortcuts,
    // is the only way: nothing is asked of the portal (whose other backends may answer).
    DesktopKeys::setRoute(DesktopKeys::Route::compositorBinding, desktop);
    if (session.compositor == DesktopSession::Compositor::gnome) {
      DesktopKeys::setCustomShortcutReader([] { return GnomeDesktop::customShortcut(); });
      Log::line("Hotkey", "GNOME Shell " + std::to_string(*shell) +
                              " has no global shortcuts for applications: the keys come "
                              "through its custom shortcut (orvindle-key hands-free)");
    }
    return;
  }
  DesktopKeys::setRoute(DesktopKeys::Route::portal, desktop);
  PortalChordKeys::Options options;
  options.activated = std::move(portalActivated);
  portal_ = std::make_unique<PortalChordKeys>(*chords, std::move(options));
  portal_->start([desktop](const PortalKeysStatus& status) {
    DesktopKeys::setPortal(status);
    // A desktop without the portal's shortcuts keeps the compositor's bindings as its way; a
    // refusal or a portal gone stays said on the portal's way, with the command form to bind.
    const bool noShortcuts = status.error == ShortcutsPortalError::noGlobalShortcuts ||
                             status.error == ShortcutsPortalError::noPortal ||
                             status.error == ShortcutsPortalError::noSessionBus;
    if (status.state == PortalKeysStatus::State::failed && noShortcuts)
      DesktopKeys::setRoute(DesktopKeys::Route::compositorBinding, desktop);
  });
  PortalChordKeys* portal = portal_.get();
  DesktopKeys::setPortalActions([portal] { portal->refresh(); }, [portal] { portal->configure(); });
}

bool AppDesktopShortcuts::asksDesktopPortal(DesktopSession::Compositor compositor,
                                            std::optional<int> gnomeShellMajor) {
  if (compositor == DesktopSession::Compositor::wlroots)
    return false;
  // GNOME's portal has the shortcuts from 48 on; an unknown version is asked.
  return compositor != DesktopSession::Compositor::gnome || !gnomeShellMajor ||
         *gnomeShellMajor >= 48;
}

void AppDesktopShortcuts::stop() {
  swayBindings_.reset();
  DesktopKeys::setCustomShortcutReader(nullptr);
  if (!portal_)
    return;
  DesktopKeys::setPortalActions(nullptr, nullptr);
  portal_.reset();
}

} // namespace orv
