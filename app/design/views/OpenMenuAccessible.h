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

  // For the end of the widget's constructor. While an assistive technology listens, Qt makes the
  // widget's interface as the widget is being made, when no factory can tell it from a plain
  // widget yet; that plain interface, which lists no menu, is replaced by the widget's own.
  static void replaceEarlyInterface(QWidget* widget);
  // Tells listeners that `owner`'s children changed: its menu opened or closed.
  static void announceMenuChange(QWidget* owner);

protected:
  // The menu open now, or none.
  virtual QMenu* openMenu() const = 0;
  // The widget's state as a menu button's: it has a popup, expanded while the menu is open.
  QAccessible::State stateWithMenu() const;
};

} // namespace orv
