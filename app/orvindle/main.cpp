#include "app/shell/views/OrvindleMacApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvindle");
    QApplication::setDesktopFileName("orvindle");
    std::vector<std::string> arguments(argv, argv + argc);
    orv::OrvindleMacApp orvindle(arguments);
    status = orvindle.run();
  }
  // Everything the application owns is gone; work still running on a worker (a meeting's
  // transcription at quit) may use library globals that the static destructors would free
  // under it, so the process ends here without them.
  std::fflush(nullptr);
  std::_Exit(status);
}
