#pragma once

#include <functional>

namespace orv {

// Bringing the application forward from a notice's button: activate it and raise the main
// window (or the first window that can be main), or only activate when there is none. Set by
// the application's composition root; a process without windows logs it.
struct NoticeActions {
  static void activateApplication();
  static void setActivateApplication(std::function<void()> activate);
};

} // namespace orv
