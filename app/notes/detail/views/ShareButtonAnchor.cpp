#include "app/notes/detail/views/ShareButtonAnchor.h"

#include "app/design/views/OpenMenuAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace orv {
namespace {

// The share menu is a popup window, which the accessibility tree does not list among the
// application's windows: while it is open the anchor lists it as its one child, and the menu
// names the anchor as its parent, so its entries are found and pressed by name.
class ShareAnchorAccessible final : public OpenMenuAccessible {
public:
  explicit ShareAnchorAccessible(QWidget* anchor)
      : OpenMenuAccessible(anchor, QAccessible::Client) {}

private:
  QMenu* openMenu() const override {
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
  OpenMenuAccessible::replaceEarlyInterface(this);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QPointer<ShareButtonAnchor> self(this);
  QTimer::singleShot(0, this, [self, anchor] {
    if (self && anchor.set)
      anchor.set(self.data());
  });
}

} // namespace orv
