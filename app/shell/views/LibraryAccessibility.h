#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace orv {

// Accessibility of the library's drawn controls (filter chips, note cards): a button with its
// label and press action that carries the selected state while its "librarySelected" property
// is true.
struct LibraryAccessibility {
  static constexpr const char* selectedProperty = "librarySelected";
  // Installs the factory once.
  static void install();
  static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace orv
