#pragma once

#include "app/shell/views/RecordingMenu.h"
#include "app/shell/views/WindowFrameFit.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <optional>

namespace orv {

class AppState;
class RootView;
class SettingsStore;

// The application's one window: the root view, the "Recording" menu and a first size worked
// out from the screen once per window.
class MainWindow final : public QMainWindow {
  Q_OBJECT
public:
  MainWindow(AppState& state, SettingsStore& settings, RecordingMenu::Actions menuActions,
             bool uiSnapshot, QWidget* parent = nullptr);

  RootView* rootView() const { return root_; }
  RecordingMenu* recordingMenu() const { return menu_; }
  // "Settings…" (Ctrl+,): asks the main window to show the settings pane.
  QAction* settingsAction() const { return settingsAction_; }
  // "Quit Orvindle" (Ctrl+Q) of the same menu: runs `quit`, by default the application's quit.
  QAction* quitAction() const { return quitAction_; }
  std::function<void()> quit;
  // Runs after the user closed (hid) the window.
  std::function<void()> closed;
  bool wasSized() const { return sized_; }
  // Brings the window back (a second start, the tray) as it was when it was closed: a window
  // manager that maximizes a new window about the size of the screen (GNOME's mutter does, and
  // a closed window is a new one to it) is undone.
  void showAgain();

signals:
  void sizedFromScreen();

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void sizeOnce();
  void paintNativeBackground();

  RootView* root_;
  RecordingMenu* menu_;
  QAction* settingsAction_;
  QAction* quitAction_;
  bool uiSnapshot_;
  bool sizingStarted_ = false;
  bool sized_ = false;
  std::optional<QRect> closedGeometry_; // as it was closed, when it was not maximized
  bool restoring_ = false;              // a maximize now is the window manager's, not the user's
  WindowFrameFit frameFit_{*this};
};

} // namespace orv
