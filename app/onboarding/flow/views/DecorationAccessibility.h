#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace orv {

// Decorations (stickers, the pill progress bar) are hidden from assistive technology: Qt asks
// this factory for their interface, which reports them invisible and without a role.
struct DecorationAccessibility {
  // Installed once; marks `object` as a decoration.
  static void hide(QObject* object);
  static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace orv
