#include "app/design/views/OpenMenuAccessible.h"

#include <QMenu>

namespace orv {

int OpenMenuAccessible::childCount() const {
  return openMenu() ? 1 : 0;
}

QAccessibleInterface* OpenMenuAccessible::child(int index) const {
  QMenu* menu = openMenu();
  return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
}

int OpenMenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
  QMenu* menu = openMenu();
  return menu && child && child->object() == menu ? 0 : -1;
}

QAccessible::State OpenMenuAccessible::stateWithMenu() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.hasPopup = true;
  s.expanded = openMenu() != nullptr;
  s.collapsed = !s.expanded;
  return s;
}

} // namespace orv
