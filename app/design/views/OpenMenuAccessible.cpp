/*
 * Presents a widget's open menu as its single accessible child, asking openMenu afresh on each
 * call so that the count, lookup and expanded state follow the menu without a cached copy.
 */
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

// Does nothing if the widget already has an interface of this class, so a repeated call is
// harmless.
void OpenMenuAccessible::replaceEarlyInterface(QWidget* widget) {
  QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
  if (!cached || dynamic_cast<OpenMenuAccessible*>(cached))
    return;
  // Listeners hear of the removal while the old interface still exists. Deleting it empties the
  // cache entry, so the next query builds a new one.
  QAccessibleEvent gone(cached, QAccessible::ObjectDestroyed);
  QAccessible::updateAccessibility(&gone);
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
  QAccessibleEvent made(widget, QAccessible::ObjectCreated);
  QAccessible::updateAccessibility(&made);
}

void OpenMenuAccessible::announceMenuChange(QWidget* owner) {
  QAccessibleEvent reorder(owner, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&reorder);
}

QAccessible::State OpenMenuAccessible::stateWithMenu() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.hasPopup = true;
  s.expanded = openMenu() != nullptr;
  s.collapsed = !s.expanded;
  return s;
}

} // namespace orv
