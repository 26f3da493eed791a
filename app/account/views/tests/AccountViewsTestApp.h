#pragma once

#include <QApplication>

namespace orv::test {

// The one application object of the account views' tests (offscreen unless a display is set).
inline QApplication& accountViewsApp() {
  static int argc = 1;
  static char name[] = "orv-account-views-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics (the test input devices) go first at exit.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

} // namespace orv::test
