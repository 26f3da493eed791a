#pragma once

#include <QAccessibleWidget>

class QMenu;

namespace orv {

// A widget's accessible interface that lists its open menu as its one child. A popup menu is a
// window of its own, which the accessibility tree does not list among the application's
// windows: under the widget that opened it, its entries are found and pressed by name.
class OpenMenuAccessible : public QAccessibleWidget {
public:
  using QAccessibleWidget::QAccessibleWidget;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

protected:
  // The menu open now, or none.
  virtual QMenu* openMenu() const = 0;
  // The widget's state as a menu button's: it has a popup, expanded while the menu is open.
  QAccessible::State stateWithMenu() const;
};

} // namespace orv
