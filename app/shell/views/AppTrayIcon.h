#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace orv {

// The application's icon in the desktop's tray (a StatusNotifierItem host or an X tray), where
// the desktop has one: it keeps Orvindle in reach while its window is closed. Its menu shows
// the window and quits; a click on the icon shows the window.
class AppTrayIcon final : public QObject {
  Q_OBJECT
public:
  struct Actions {
    std::function<void()> showWindow;
    std::function<void()> quit;
  };

  explicit AppTrayIcon(Actions actions, QObject* parent = nullptr);
  ~AppTrayIcon() override;

  // Shows the icon when the desktop has a tray; whether it shows.
  bool showWhereAvailable();
  bool isShown() const;
  QMenu* menu() const { return menu_.get(); }

private:
  Actions actions_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace orv
