#pragma once

#include "platform/notifications/UserNotification.h"

#include <functional>

namespace orv {

// Decides how notifications are shown and hears the user's responses. Called on the thread the
// centre chooses (the main thread for the desktop centre); each completion is called once.
class UserNotificationCenterDelegate {
public:
  virtual ~UserNotificationCenterDelegate() = default;
  virtual void willPresentNotification(const UserNotificationRequest& request,
                                       std::function<void(unsigned presentation)> completion) = 0;
  virtual void didReceiveNotificationResponse(const UserNotificationResponse& response,
                                              std::function<void()> completion) = 0;
};

} // namespace orv
