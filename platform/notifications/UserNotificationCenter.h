#pragma once

#include "platform/notifications/UserNotificationCenterDelegate.h"

#include <functional>
#include <string>

namespace orv {

// Shows the application's notifications and routes the user's responses to its delegate.
class UserNotificationCenter {
public:
  virtual ~UserNotificationCenter() = default;
  // Not owned; null removes it.
  virtual void setDelegate(UserNotificationCenterDelegate* delegate) = 0;
  // Shows `request`; `done` gets an empty text once the server took it, else why not.
  virtual void add(const UserNotificationRequest& request,
                   std::function<void(const std::string& error)> done) = 0;
};

} // namespace orv
