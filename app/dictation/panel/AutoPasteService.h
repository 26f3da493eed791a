#pragma once

#include "app/dictation/panel/TakeAlerts.h"
#include "app/dictation/panel/TakeNudges.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/paste/PasteKeys.h"
#include "platform/workspace/Workspace.h"

#include <functional>

namespace orv {

// Puts a delivered take into the focused field: the text is already on the pasteboard, the
// service types the paste chord (Ctrl+Shift+V into a terminal, else Ctrl+V). Without
// accessibility it explains once per run how to turn it on. Main thread only.
class AutoPasteService {
public:
  struct Environment {
    SettingsStore& settings;
    Accessibility& accessibility;
    PasteKeys& keys;
    Workspace& workspace;
    TakeNudges& nudges;
    TakeAlerts& alerts;
    Executor& main;
    Executor& background; // where the focused element is looked up
  };

  explicit AutoPasteService(Environment environment) : env_(environment) {}

  void paste();
  void reportMissingAccessibility();
  // The focused element, looked up off the main thread; `done` runs on the main executor.
  void captureFocusedElement(std::function<void(AccessibilityElementRef)> done);

  // The desktop's applications, as the paste chord is chosen from the front one.
  Workspace& workspace() { return env_.workspace; }

  bool hasReportedMissingAccessibility = false;

private:
  Environment env_;
};

// Turns accessibility on for the session and opens the accessibility settings page where the
// desktop has one.
void requestAccessibilityPermission(Accessibility& accessibility, Workspace& workspace);

} // namespace orv
