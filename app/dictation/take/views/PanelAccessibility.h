#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace orv {

// Accessibility of the views that draw their own controls (the floating panel, the notch pill):
// the drawn controls (buttons, icons, the level meter) are the view's children, each with its
// label, help text, place and press action.
struct PanelAccessibility {
  // The factory Qt asks for a PanelHitTargetSource view's interface; installed once.
  static void install();
  static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace orv
