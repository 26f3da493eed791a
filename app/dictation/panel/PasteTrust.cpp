/*
 * Decides whether auto-paste can work in the current session and picks the matching notice, button
 * and action. Each function branches on isWayland(): elsewhere the passed Accessibility object
 * answers, on Wayland the session's pasteboard and keys do. No state is kept here, so notice,
 * button and request match only while the session's state stays the same.
 */
#include "app/dictation/panel/PasteTrust.h"

#include "app/dictation/panel/AutoPasteService.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/paste/PasteAccess.h"
#include "platform/paste/PasteKeys.h"
#include "platform/paste/Pasteboard.h"

namespace orv {

bool PasteTrust::isTrusted(Accessibility& accessibility) {
  const PasteAccess& access = PasteAccess::shared();
  if (!access.isWayland())
    return accessibility.isTrusted();
  // Consent is not part of this: a session whose user declined still counts as trusted, so
  // isRefused() has to be asked separately.
  return access.pasteboard()->isAvailable() && access.keys()->isAvailable();
}

bool PasteTrust::isRefused() {
  const PasteAccess& access = PasteAccess::shared();
  // The Wayland test comes first because keys() is dereferenced without a null check.
  return access.isWayland() && access.keys()->consent() == PasteKeys::Consent::refused;
}

std::string PasteTrust::noticeText(Accessibility& accessibility) {
  const PasteAccess& access = PasteAccess::shared();
  const std::string paste = HotkeyNames::current().paste();
  if (!access.isWayland())
    return "Turn on the desktop's accessibility support in Settings > Accessibility to enable "
           "auto-paste. Until then your text is copied to the clipboard.";
  // The clipboard is tested before the keys, since the next text promises a copy. The last text is
  // reached without reading consent(), so it suits only a refused session.
  if (!access.pasteboard()->isAvailable())
    return "This desktop lets Orvindle set no clipboard for other apps, so each take is saved "
           "in Notes only.";
  if (!access.keys()->isAvailable())
    return "This desktop gives Orvindle no way to press " + paste +
           " for you, so your text is copied to the clipboard for you to paste. Auto-paste "
           "works with the desktop's Remote Desktop portal (GNOME, KDE Plasma) and with "
           "wlroots compositors (sway).";
  return "The desktop's Remote Desktop question was declined, so Orvindle may not press " + paste +
         " for you and your text is copied to the clipboard. Ask Again to answer it once more.";
}

std::optional<std::string> PasteTrust::noticeButton(Accessibility& accessibility) {
  if (!PasteAccess::shared().isWayland())
    return std::string("Open Settings");
  // Refused but without a usable clipboard gives no button, as a new yes would still not make
  // pasting work.
  if (isRefused() && isTrusted(accessibility))
    return std::string("Ask Again");
  return std::nullopt;
}

void PasteTrust::request(Accessibility& accessibility, Workspace& workspace) {
  const PasteAccess& access = PasteAccess::shared();
  if (!access.isWayland())
    return requestAccessibilityPermission(accessibility, workspace);
  access.keys()->askConsentAgain();
}

std::string PasteTrust::onboardingText() {
  if (!PasteAccess::shared().isWayland())
    return "So your words appear where you're typing. Your desktop calls this Accessibility.";
  return "So your words appear where you're typing. Orvindle presses " +
         HotkeyNames::current().paste() +
         " for you; where the desktop asks (GNOME's Remote Desktop question), allow it.";
}

} // namespace orv
