#pragma once

#include "base/Executor.h"

#include <functional>
#include <string>

namespace orv {

// Tells the user something that happened out of their sight (a meeting's note is ready) through
// the desktop's notification service, asked off the main thread; where no service takes it (none
// runs, as on a bare window manager), the application's own notice card says it instead.
class DesktopNotice {
public:
  using Texts = std::function<void(const std::string& title, const std::string& body)>;
  struct Environment {
    Executor* background = nullptr; // none: the worker pool
    Executor* main = nullptr;       // none: the main executor
    // Empty when the service took the notice, else why not; none: the session bus's service.
    std::function<std::string(const std::string& title, const std::string& body)> deliver;
    Texts showCard; // on the main thread; none: the notice card
  };

  static void post(Environment environment, std::string title, std::string body);
};

} // namespace orv
