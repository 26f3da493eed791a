/*
 * Builds the tray menu at construction, but the icon only at the first showWhereAvailable() that
 * finds a tray; later calls show the same icon again. Until then isShown() is false. Both actions
 * may be left empty, and then do nothing.
 */
#include "app/shell/views/AppTrayIcon.h"

#include "app/shell/views/LaunchView.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace orv {

AppTrayIcon::AppTrayIcon(Actions actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
  QAction* show = menu_->addAction("Show Orvindle");
  connect(show, &QAction::triggered, this, [this] {
    if (actions_.showWindow)
      actions_.showWindow();
  });
  menu_->addSeparator();
  QAction* quit = menu_->addAction("Quit Orvindle");
  connect(quit, &QAction::triggered, this, [this] {
    if (actions_.quit)
      actions_.quit();
  });
}

AppTrayIcon::~AppTrayIcon() {
  icon_.reset(); // before the menu it shows
}

bool AppTrayIcon::showWhereAvailable() {
  if (!QSystemTrayIcon::isSystemTrayAvailable())
    return false;
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>(QIcon(LaunchView::appIcon(64)));
    icon_->setToolTip("Orvindle");
    // The tray icon does not take ownership of the menu, so menu_ has to outlive icon_.
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              // Trigger is the plain click; other activations, such as the one that asks for the
              // menu, must not raise the window.
              if (reason == QSystemTrayIcon::Trigger && actions_.showWindow)
                actions_.showWindow();
            });
  }
  icon_->show();
  return true;
}

bool AppTrayIcon::isShown() const {
  return icon_ && icon_->isVisible();
}

} // namespace orv
