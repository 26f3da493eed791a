#pragma once

#include <string>

namespace orv {

// Shows a notification through the desktop's notification server (the freedesktop
// "org.freedesktop.Notifications" service on the session bus): a title and a body, no actions.
// The body is escaped, since servers may read it as markup. Blocks for at most two seconds:
// call it off the main thread.
class DesktopNotifications {
public:
  // Empty when the server took it; else why not (no session bus, no server, an error reply).
  static std::string deliver(const std::string& title, const std::string& body);
};

} // namespace orv
