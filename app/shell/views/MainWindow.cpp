#include "app/shell/views/MainWindow.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"
#include "app/shell/DesktopWindowSizing.h"
#include "app/shell/views/LaunchView.h"
#include "app/shell/views/NativeWindowBackground.h"
#include "app/shell/views/RootView.h"
#include "app/state/AppState.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace orv {
namespace {

// How long after the window comes back a maximize counts as the window manager's.
constexpr int restoreWindowMs = 2000;

} // namespace

MainWindow::MainWindow(AppState& state, SettingsStore& settings, RecordingMenu::Actions menuActions,
                       bool uiSnapshot, QWidget* parent)
    : QMainWindow(parent), uiSnapshot_(uiSnapshot) {
  setObjectName("MainWindow");
  setWindowTitle("Orvindle");
  setWindowIcon(QIcon(LaunchView::appIcon(256)));
  setMinimumSize(int(DesktopWindowSizing::minimumWidth), int(DesktopWindowSizing::minimumHeight));
  resize(int(DesktopWindowSizing::defaultWidth), int(DesktopWindowSizing::defaultHeight));
  root_ = new RootView(state, this);
  setCentralWidget(root_);
  QMenu* appMenu = menuBar()->addMenu("Orvindle");
  settingsAction_ = appMenu->addAction("Settings\u2026");
  settingsAction_->setShortcut(QKeySequence("Ctrl+,"));
  connect(settingsAction_, &QAction::triggered, this, [&state] { state.setShowSettings(true); });
  appMenu->addSeparator();
  quit = [] { QCoreApplication::quit(); };
  quitAction_ = appMenu->addAction("Quit Orvindle");
  quitAction_->setShortcut(QKeySequence::Quit);
  quitAction_->setMenuRole(QAction::QuitRole);
  connect(quitAction_, &QAction::triggered, this, [this] {
    if (quit)
      quit();
  });
  menu_ = new RecordingMenu(settings, std::move(menuActions), this);
  menuBar()->addMenu(menu_);
  paintNativeBackground();
}

void MainWindow::paintNativeBackground() {
  setNativeWindowBackground(*this, toQColor(AppColor::background));
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The appearance changes the application palette; the X window follows it.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    paintNativeBackground();
  if (event->type() != QEvent::WindowStateChange || !restoring_ || !closedGeometry_)
    return;
  if (isMaximized()) {
    showNormal();
  } else if (windowState() == Qt::WindowNoState) {
    // Unmaximized, the window manager puts it at a size of its own choosing: the one it had
    // goes back once that is done.
    restoring_ = false;
    QTimer::singleShot(0, this, [this] { setGeometry(*closedGeometry_); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted())
    return;
  closedGeometry_ = isMaximized() || isFullScreen() ? std::nullopt : std::optional(geometry());
  if (closed)
    closed();
}

void MainWindow::showAgain() {
  showNormal();
  if (closedGeometry_ && isVisible()) {
    setGeometry(*closedGeometry_);
    // The window manager maximizes, if it does, as it maps the window: a moment after this.
    restoring_ = true;
    QTimer::singleShot(restoreWindowMs, this, [this] { restoring_ = false; });
  }
  raise();
  activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Each window is sized once; snapshot runs keep the default size.
  if (sizingStarted_ || uiSnapshot_)
    return;
  sizingStarted_ = true;
  QPointer<MainWindow> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self)
      self->sizeOnce();
  });
}

void MainWindow::sizeOnce() {
  if (isFullScreen())
    return;
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  QRect v = screen->availableGeometry();
  auto f = DesktopWindowSizing::frame(
      WindowRect{double(v.x()), double(v.y()), double(v.width()), double(v.height())});
  setGeometry(int(f.x), int(f.y), int(f.width), int(f.height));
  sized_ = true;
  // The window manager's title bar and borders come once it has framed the window.
  frameFit_.arm();
  emit sizedFromScreen();
}

} // namespace orv
