#include "app/shell/views/OrvindleMacApp.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvindle");
  QApplication::setDesktopFileName("orvindle");
  std::vector<std::string> arguments(argv, argv + argc);
  orv::OrvindleMacApp orvindle(arguments);
  return orvindle.run();
}
