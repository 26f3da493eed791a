#pragma once

#include <QApplication>

#include <cstdlib>

namespace orv::test {

// The one offscreen application of these tests, without a session bus.
inline QApplication& detailTestApp() {
  static int argc = 1;
  static char name[] = "note-detail-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return new QApplication(argc, argv);
  }();
  return *app;
}

} // namespace orv::test
