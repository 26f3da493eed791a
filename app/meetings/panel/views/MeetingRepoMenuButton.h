#pragma once

#include <QToolButton>

class QMenu;

namespace orv {

// The review card's repository menu button: a label box (radius 6, surface fill, hairline
// border) that opens its menu at once. Its menu is a popup window, which the accessibility
// tree does not list among the application's windows: while it is open the button lists it as
// its child, so its rows can be found and pressed by name; pressing the button by its
// accessible action opens the menu without waiting for it to close.
class MeetingRepoMenuButton : public QToolButton {
  Q_OBJECT
public:
  explicit MeetingRepoMenuButton(QWidget* parent = nullptr);
  void setRepoMenu(QMenu* menu);
  bool isMenuOpen() const { return menuOpen_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void setMenuOpen(bool open);
  bool menuOpen_ = false;
};

} // namespace orv
