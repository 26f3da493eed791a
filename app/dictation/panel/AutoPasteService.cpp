#include "app/dictation/panel/AutoPasteService.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Log.h"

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
  if (!env_.keys.postPaste(front && front->isTerminal)) {
    Log::line("AutoPaste", "Failed to create event source");
    return;
  }
  Log::line("AutoPaste", "Posted \u2318V to the focused app");
  env_.nudges.resetClipboardFallbackStreak();
}

void AutoPasteService::reportMissingAccessibility() {
  if (hasReportedMissingAccessibility)
    return;
  hasReportedMissingAccessibility = true;
  const int choice = env_.alerts.show(
      {"Auto-paste needs Accessibility permission",
       "Your dictation is on the clipboard \u2014 press \u2318V to place it.\n\nIf Orvindle "
       "already appears ticked under Privacy & Security > Accessibility, the tick belongs to an "
       "older build. Remove it with the minus button, then add this copy of the app back.",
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
