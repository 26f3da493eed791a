#include "app/styles/views/StyleMenuChip.h"

#include "app/design/views/OpenMenuAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace orv {
namespace {

class StyleMenuChipAccessible final : public OpenMenuAccessible {
public:
  explicit StyleMenuChipAccessible(StyleMenuChip* chip)
      : OpenMenuAccessible(chip, QAccessible::ButtonMenu) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
      return widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override { return stateWithMenu(); }
  QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
  void doAction(const QString& name) override {
    if ((name != pressAction() && name != showMenuAction()) || !widget()->isEnabled())
      return;
    // The menu runs its own event loop until it closes: open it after this call has returned.
    QPointer<StyleMenuChip> chip = self();
    QTimer::singleShot(0, chip, [chip] {
      if (chip && !chip->isMenuOpen())
        chip->showMenu();
    });
  }

private:
  StyleMenuChip* self() const { return static_cast<StyleMenuChip*>(widget()); }
  QMenu* openMenu() const override { return self()->isMenuOpen() ? self()->menu() : nullptr; }
};

QAccessibleInterface* styleMenuChipAccessible(const QString&, QObject* object) {
  if (auto* chip = dynamic_cast<StyleMenuChip*>(object))
    return new StyleMenuChipAccessible(chip);
  return nullptr;
}

} // namespace

StyleMenuChip::StyleMenuChip(QWidget* parent) : QToolButton(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(styleMenuChipAccessible);
    return true;
  }();
  (void)installed;
  OpenMenuAccessible::replaceEarlyInterface(this);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void StyleMenuChip::setStyleMenu(QMenu* menu) {
  setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this] { setMenuOpen(true); });
  connect(menu, &QMenu::aboutToHide, this, [this] { setMenuOpen(false); });
  // An entry pressed by its accessible action is only triggered: the menu closes as after a click.
  connect(menu, &QMenu::triggered, menu, [menu] { menu->close(); });
}

void StyleMenuChip::setMenuOpen(bool open) {
  if (open == menuOpen_)
    return;
  menuOpen_ = open;
  QAccessible::State changed;
  changed.expanded = changed.collapsed = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
  OpenMenuAccessible::announceMenuChange(this);
}

} // namespace orv
