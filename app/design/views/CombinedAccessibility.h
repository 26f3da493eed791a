#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace orv {

// A row read as one element: assistive technology gets a single text element whose name is
// the widget's accessible name, and none of the pieces (icons, separators) inside it.
struct CombinedAccessibility {
  // Installs the factory once and marks `widget` as combined; call it before the widget is
  // first asked for its interface.
  static void combine(QWidget* widget);
  static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace orv
