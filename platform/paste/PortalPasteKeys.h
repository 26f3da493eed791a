#pragma once

#include "platform/paste/PasteKeys.h"

#include <chrono>
#include <memory>
#include <string>

namespace orv {

class SettingsStore;

// The paste chord through the desktop's RemoteDesktop portal (org.freedesktop.portal.
// RemoteDesktop): a session with the keyboard only, whose NotifyKeyboardKeycode takes the
// chord's key codes from the seat's keymap. KDE Plasma starts such a session for an application
// without asking; GNOME asks the user in a dialog, so there the first take explains first (see
// AutoPasteService), and a refusal, a dialog left open past `answerBound` or the user stopping
// the session later is kept as refused until askConsentAgain. Where the portal can restore a
// session (version 2 and later) the grant is kept with a restore token (persist_mode 2), so
// the dialog is not shown again at the next start. The session is kept open for the run. It
// speaks on a connection and a thread of its own; `done` runs on that thread.
class PortalPasteKeys final : public PasteKeys {
public:
  struct Options {
    std::string busAddress;            // empty: the session bus
    bool asksUser = false;             // the desktop asks the user before a session starts (GNOME)
    SettingsStore* settings = nullptr; // where the refusal and the restore token are kept
    std::string waylandDisplay;        // for the seat's keymap; empty: $WAYLAND_DISPLAY
    std::chrono::milliseconds answerBound{60000};
    std::chrono::milliseconds callTimeout{10000};
  };

  // The settings it keeps.
  static constexpr const char* refusedKey = "remoteDesktopPasteRefused";
  static constexpr const char* restoreTokenKey = "remoteDesktopRestoreToken";

  explicit PortalPasteKeys(Options options);
  ~PortalPasteKeys() override;
  PortalPasteKeys(const PortalPasteKeys&) = delete;
  PortalPasteKeys& operator=(const PortalPasteKeys&) = delete;

  bool postPaste(bool terminal) override;
  void pressPaste(bool terminal, Done done) override;
  bool canPressShiftInsert() override { return true; }
  void pressShiftInsert(Done done) override;
  // The portal has the RemoteDesktop interface with a keyboard.
  bool isAvailable() override;
  Consent consent() override;
  void refuseConsent() override;
  void askConsentAgain() override;
  // Starts the session now where that asks nobody (KDE, or a kept grant), so that the first
  // take does not wait for it.
  void prepare();
  // The portal's version of the interface; 0 when it has none.
  unsigned version();

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

} // namespace orv
