#pragma once

#include <QApplication>

#include <filesystem>
#include <functional>

namespace orv::testing {

// One private X server (Xvfb, 1920 x 1080) and one QApplication on it for the whole test
// process, with throwaway HOME and XDG folders and no session bus. Stopped at exit.
class XvfbSession {
public:
  // Opt-in, before ensure(): a private session bus (dbus-daemon) instead of none, on which the
  // accessibility bus (at-spi-bus-launcher) starts on demand, and Qt applications started from
  // the test expose their widgets over it.
  static void withAccessibilityBus();
  // Opt-in, before ensure(): runs once the X server is up (DISPLAY set) and before Qt connects
  // to it, for settings Qt reads only at start (RandR monitors).
  static void beforeApplication(std::function<void()> step);
  static QApplication& ensure();
  static const std::filesystem::path& home();
  // Runs the event loop until `done` holds or `ms` milliseconds pass; whether it holds.
  static bool waitFor(const std::function<bool()>& done, int ms = 3000);
};

} // namespace orv::testing
