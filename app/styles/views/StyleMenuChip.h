#pragma once

#include <QToolButton>

class QMenu;

namespace orv {

// An app row's style chip on the Styles page: it opens its menu at once. The menu is a popup
// window, which the accessibility tree does not list among the application's windows: while it
// is open the chip lists it as its child, so its entries are found and pressed by name; the
// chip's accessible press opens the menu without waiting for it to close.
class StyleMenuChip : public QToolButton {
public:
  explicit StyleMenuChip(QWidget* parent = nullptr);
  void setStyleMenu(QMenu* menu);
  bool isMenuOpen() const { return menuOpen_; }

private:
  void setMenuOpen(bool open);
  bool menuOpen_ = false;
};

} // namespace orv
