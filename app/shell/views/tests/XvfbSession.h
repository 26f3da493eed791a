#pragma once

#include <QApplication>

#include <filesystem>
#include <functional>

namespace orv::testing {

// One private X server (Xvfb, 1920 x 1080) and one QApplication on it for the whole test
// process, with throwaway HOME and XDG folders and no session bus. Stopped at exit.
class XvfbSession {
public:
  static QApplication& ensure();
  static const std::filesystem::path& home();
  // Runs the event loop until `done` holds or `ms` milliseconds pass; whether it holds.
  static bool waitFor(const std::function<bool()>& done, int ms = 3000);
};

} // namespace orv::testing
