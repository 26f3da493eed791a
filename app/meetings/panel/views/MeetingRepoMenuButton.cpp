/*
 * Draws the menu button's box and keeps an open flag in step with the menu's show and hide
 * signals. The flag feeds the accessible object, which offers the menu as a child only while it is
 * open, and each change of it is announced to assistive tools. A press through accessibility opens
 * the menu from a later turn of the event loop.
 */
#include "app/meetings/panel/views/MeetingRepoMenuButton.h"

#include "app/design/views/OpenMenuAccessible.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace orv {
namespace {

// The button with its open menu as its one child.
class RepoMenuButtonAccessible final : public OpenMenuAccessible {
public:
  explicit RepoMenuButtonAccessible(MeetingRepoMenuButton* button)
      : OpenMenuAccessible(button, QAccessible::ButtonMenu) {}

  QAccessible::State state() const override { return stateWithMenu(); }
  QStringList actionNames() const override {
    QStringList names{pressAction(), showMenuAction()};
    names << QAccessibleWidget::actionNames();
    return names;
  }
  void doAction(const QString& name) override {
    if (name != pressAction() && name != showMenuAction())
      return QAccessibleWidget::doAction(name);
    if (!widget()->isEnabled())
      return;
    // The menu runs its own event loop until it closes: open it after this call has returned.
    QPointer<MeetingRepoMenuButton> button = self();
    // Two presses may be queued before the first runs; the second then fires inside the open
    // menu's own loop and is dropped by the isMenuOpen() check.
    QTimer::singleShot(0, button, [button] {
      if (button && !button->isMenuOpen())
        button->showMenu();
    });
  }

private:
  MeetingRepoMenuButton* self() const { return static_cast<MeetingRepoMenuButton*>(widget()); }
  QMenu* openMenu() const override { return self()->isMenuOpen() ? self()->menu() : nullptr; }
};

QAccessibleInterface* repoMenuButtonAccessible(const QString&, QObject* object) {
  // Null for other objects lets Qt go on to the other installed factories.
  if (auto* button = qobject_cast<MeetingRepoMenuButton*>(object))
    return new RepoMenuButtonAccessible(button);
  return nullptr;
}

} // namespace

MeetingRepoMenuButton::MeetingRepoMenuButton(QWidget* parent) : QToolButton(parent) {
  // A function-local static runs once, so further buttons do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(repoMenuButtonAccessible);
    return true;
  }();
  (void)installed;
  OpenMenuAccessible::replaceEarlyInterface(this);
  setPopupMode(QToolButton::InstantPopup);
}

void MeetingRepoMenuButton::setRepoMenu(QMenu* menu) {
  setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this] { setMenuOpen(true); });
  connect(menu, &QMenu::aboutToHide, this, [this] { setMenuOpen(false); });
}

void MeetingRepoMenuButton::setMenuOpen(bool open) {
  if (open == menuOpen_)
    return;
  menuOpen_ = open;
  QAccessible::State changed;
  // In a state change event these bits name the states that changed, not their new values, so both
  // are set for opening and for closing. menuOpen_ is assigned first, so that a listener asking
  // for the state gets the new one.
  changed.expanded = changed.collapsed = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
  OpenMenuAccessible::announceMenuChange(this);
}

void MeetingRepoMenuButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(MeetingPanelStyle::border(), 0.5));
  p.setBrush(MeetingPanelStyle::surface());
  // The inset is half the 0.5 pen width, which keeps the stroke inside the widget. The base class
  // does not paint, so its own text and arrow do not appear.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
}

} // namespace orv
