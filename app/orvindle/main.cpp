#include "app/shell/views/OrvindleMacApp.h"
#include "app/shell/views/SingleInstanceGate.h"
#include "base/Log.h"
#include "platform/hotkeys/PortalChordKeys.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <string>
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

} // namespace

int main(int argc, char** argv) {
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvindle");
    // The desktop file the run command installs; the desktop's portal knows Orvindle by it.
    QApplication::setDesktopFileName(orv::PortalChordKeys::appId);
    std::vector<std::string> arguments(argv, argv + argc);
    // Started again in the same session: the running instance shows its window.
    if (orv::SingleInstanceGate::handOffToRunningInstance(arguments))
      return 0;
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
