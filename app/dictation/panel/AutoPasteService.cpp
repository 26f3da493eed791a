#include "app/dictation/panel/AutoPasteService.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Log.h"
#include "platform/hotkeys/HotkeyNames.h"

namespace orv {

void AutoPasteService::paste() {
  if (!isAutoPasteEnabled(env_.settings)) {
    Log::line("AutoPaste", "Skipped \u2014 disabled in settings");
    env_.nudges.noteClipboardFallback(false);
    return;
  }
  if (!env_.accessibility.isTrusted()) {
    Log::line("AutoPaste", "Skipped \u2014 no Accessibility permission; text left on clipboard");
    reportMissingAccessibility();
    env_.nudges.noteClipboardFallback(true);
    return;
  }
  const auto front = env_.workspace.frontmostApplication();
  const bool terminal = front && front->isTerminal;
  if (!env_.keys.postPaste(terminal)) {
    Log::line("AutoPaste", "Failed to create event source");
    return;
  }
  Log::line("AutoPaste", std::string("Posted ") + (terminal ? "Ctrl+Shift+V" : "Ctrl+V") +
                             " to the focused app");
  env_.nudges.resetClipboardFallbackStreak();
}

void AutoPasteService::reportMissingAccessibility() {
  if (hasReportedMissingAccessibility)
    return;
  hasReportedMissingAccessibility = true;
  const int choice = env_.alerts.show(
      {"Auto-paste needs the desktop's accessibility support",
       "Your dictation is on the clipboard \u2014 press " + HotkeyNames::current().paste() +
           " to place it.\n\nOrvindle types into other apps through the desktop's "
           "accessibility support, which is off. Open Accessibility Settings to turn it on; apps "
           "you start afterwards can then take your words.",
       {"Open Accessibility Settings", "Not now"}});
  if (choice == 0)
    requestAccessibilityPermission(env_.accessibility, env_.workspace);
}

void AutoPasteService::captureFocusedElement(std::function<void(AccessibilityElementRef)> done) {
  if (!env_.accessibility.isTrusted())
    return done(nullptr);
  Accessibility* accessibility = &env_.accessibility;
  Executor* main = &env_.main;
  env_.background.post([accessibility, main, done = std::move(done)] {
    AccessibilityElementRef element = focusedAccessibilityElement(*accessibility);
    main->post([done, element] { done(element); });
  });
}

void requestAccessibilityPermission(Accessibility& accessibility, Workspace& workspace) {
  accessibility.requestTrust();
  workspace.openURL(
      "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

} // namespace orv
