// The smallest part of the application that quits while a fading pill's close waits on the main
// queue: the Qt application, the process's main executor (never destroyed, as the
// application's), the quit signal watcher, and the notch pill controller with its real panel on
// the X display named by DISPLAY. The pill is shown, fades out (its close task holds the panel)
// and the process sends itself SIGTERM at once, as a desktop session's end would; it then ends
// the way the application does. It says "fading" once the close is pending and "quit" once the
// loop has ended; the exit status is the loop's (2: no pill could be shown).
#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/notch/NotchPillController.h"
#include "app/notch/views/NotchPanelWindow.h"
#include "app/shell/views/QtMainExecutor.h"
#include "app/shell/views/QuitSignalWatcher.h"
#include "base/MainExecutor.h"
#include "base/NotificationCenter.h"
#include "platform/screens/X11Screens.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  using namespace orv;
  int status = 0;
  {
    QApplication app(argc, argv);
    static QtMainExecutor* const main = new QtMainExecutor(qApp);
    MainExecutor::install(main);
    QuitSignalWatcher quitSignals;
    X11Screens screens;
    FloatingPanelViewModel model;
    auto pill = std::make_unique<NotchPillController>(NotchPillController::Environment{
        screens, *main, Clock::system(), NotificationCenter::defaultCenter(),
        NotchPanelWindow::factory({}, Clock::system(), *main)});
    const auto screen = screens.mainScreen();
    if (!screen || !pill->show(*screen, model))
      return 2;
    main->postAfter(std::chrono::milliseconds(300), [&pill] {
      pill->hide(true);
      std::printf("fading\n");
      std::fflush(stdout);
      std::raise(SIGTERM);
    });
    status = QApplication::exec();
    std::printf("quit\n");
    std::fflush(stdout);
    pill.reset();
    MainExecutor::install(nullptr);
  }
  std::fflush(nullptr);
  std::_Exit(status);
}
