#include "app/notes/detail/views/ShareButtonAnchor.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace orv {
namespace {

// The share menu is a popup window, which the accessibility tree does not list among the
// application's windows: while it is open the anchor lists it as its one child, and the menu
// names the anchor as its parent, so its entries are found and pressed by name.
class ShareAnchorAccessible final : public QAccessibleWidget {
public:
  explicit ShareAnchorAccessible(QWidget* anchor)
      : QAccessibleWidget(anchor, QAccessible::Client) {}
  int childCount() const override { return openMenu() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    QMenu* menu = openMenu();
    return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QMenu* menu = openMenu();
    return menu && child && child->object() == menu ? 0 : -1;
  }

private:
  QMenu* openMenu() const {
    for (QMenu* menu : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      if (menu->isVisible())
        return menu;
    return nullptr;
  }
};

QAccessibleInterface* shareAnchorAccessible(const QString&, QObject* object) {
  if (auto* anchor = dynamic_cast<ShareButtonAnchor*>(object))
    return new ShareAnchorAccessible(anchor);
  return nullptr;
}

} // namespace

ShareButtonAnchor::ShareButtonAnchor(Binding<QWidget*> anchor, QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(shareAnchorAccessible);
    return true;
  }();
  (void)installed;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QPointer<ShareButtonAnchor> self(this);
  QTimer::singleShot(0, this, [self, anchor] {
    if (self && anchor.set)
      anchor.set(self.data());
  });
}

} // namespace orv
