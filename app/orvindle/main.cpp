#include "app/shell/views/OrvindleMacApp.h"
#include "app/shell/views/SingleInstanceGate.h"
#include "base/FeatureModule.h"
#include "base/Log.h"
#include "platform/hotkeys/KeyChordCommand.h"
#include "platform/hotkeys/PortalChordKeys.h"
#include "platform/workspace/DesktopSession.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> applicationRuns{false};

// exit() called while the application still runs: Qt ends the process that way when the X
// server goes away, and so does Xlib on a broken connection. The application's objects and
// threads are all alive then; the static destructors would free library globals under them, so
// the process ends here at once.
void endWhileRunning() {
  if (!applicationRuns.exchange(false))
    return;
  orv::Log::line("App",
                 "Ending at once: the process was ended while it ran (the display went away?)");
  std::fflush(nullptr);
  std::_Exit(1);
}

// In a Wayland session the windows go to XWayland where it is there: the take at the top centre,
// the cards and the panels need X11's placement and stacking, whatever Qt's default would be.
// Without XWayland they are Wayland windows. A platform asked for other than Wayland's (the
// tests' offscreen) is kept.
std::vector<char*> withQtPlatform(int argc, char** argv) {
  std::vector<char*> qtArguments(argv, argv + argc);
  const orv::DesktopSession session = orv::DesktopSession::current();
  if (!session.wayland)
    return qtArguments;
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  if (asked && *asked && std::string_view(asked).rfind("wayland", 0) != 0)
    return qtArguments;
  static char platformFlag[] = "-platform";
  static char xcb[] = "xcb";
  static char wayland[] = "wayland";
  qtArguments.insert(qtArguments.begin() + 1, {platformFlag, session.xwayland ? xcb : wayland});
  if (!session.xwayland)
    orv::Log::line("App", "This Wayland session has no XWayland (DISPLAY is not set): the windows "
                          "are Wayland windows, so the take and the cards show as ordinary "
                          "windows and may not keep their place");
  return qtArguments;
}

// The command form of the compositor's key bindings, run before this program's own static
// objects are made (the speech library's among them take most of a start): a binding runs it
// for each press and release, and its time is the gestures' time.
__attribute__((constructor(101))) void runKeyCommandFirst() {
  const int64_t started = orv::KeyChordCommand::monotonicNow();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find('\0', at), line.size());
    arguments.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (!orv::KeyChordCommand::isCommand(arguments))
    return;
  const int status =
      orv::KeyChordCommand::run(arguments, orv::SingleInstanceGate::defaultSocketPath(),
                                orv::KeyChordCommand::stampOf(arguments, started), std::cerr);
  std::cerr.flush();
  std::_Exit(status);
}

// Lets the modules that the start's background checks ask for open (FeatureModule's hold) once
// a window was first exposed, and so drawn: their libraries are loaded after the first window.
class ReleaseModulesAfterFirstWindow final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && !exposed_) {
      exposed_ = true;
      QTimer::singleShot(0, this, [this] {
        qApp->removeEventFilter(this);
        orv::FeatureModule::releaseHeld();
      });
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool exposed_ = false;
};

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  int status = 0;
  {
    std::vector<char*> qtArguments = withQtPlatform(argc, argv);
    int qtArgc = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication app(qtArgc, qtArguments.data());
    QApplication::setApplicationName("Orvindle");
    // The desktop file the run command installs; the desktop's portal knows Orvindle by it.
    QApplication::setDesktopFileName(orv::PortalChordKeys::appId);
    // Started again in the same session: the running instance shows its window.
    if (orv::SingleInstanceGate::handOffToRunningInstance(arguments))
      return 0;
    // A start that shows no window lets them open after a few seconds.
    orv::FeatureModule::holdUntilStarted(std::chrono::seconds(5));
    ReleaseModulesAfterFirstWindow releaseModules;
    app.installEventFilter(&releaseModules);
    // The desktop's fonts (fontconfig's configuration and caches) are read beside the services'
    // making, which comes first, rather than by the main window's first text measure; Qt's
    // font database is safe from any thread. Joined before the application goes.
    std::jthread fontsRead([] { QFontDatabase::families(); });
    orv::OrvindleMacApp orvindle(arguments);
    // Registered once the application's statics exist, so it runs before their destructors.
    std::atexit(endWhileRunning);
    applicationRuns = true;
    status = orvindle.run();
    applicationRuns = false;
  }
  // Everything the application owns is gone; work still running on a worker (a meeting's
  // transcription at quit) may use library globals that the static destructors would free
  // under it, so the process ends here without them.
  std::fflush(nullptr);
  std::_Exit(status);
}
