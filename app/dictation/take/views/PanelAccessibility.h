#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace orv {

// Accessibility of the floating panel view: its drawn controls (buttons, icons, the level
// meter) are its children, each with its label, help text, place and press action.
struct PanelAccessibility {
  // The factory Qt asks for a FloatingRecordingPanelView's interface; installed once.
  static void install();
  static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace orv
