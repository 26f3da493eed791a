#pragma once

#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenterDelegate.h"

#include <optional>

namespace orv {

// The notification centre's delegate for the roll-up notice of open actions: notices are shown
// as a banner with sound while the application is in front, and a click on one whose request
// identifier begins with "actions-roll-up" posts "actionsRollUpTapped" on the main thread.
class ActionsRollUpService final : public UserNotificationCenterDelegate {
public:
  static constexpr const char* identifierPrefix = "actions-roll-up";
  static constexpr const char* tappedNotification = "actionsRollUpTapped";

  // Posts through `center` from a task on `main`.
  ActionsRollUpService(Executor& main, NotificationCenter& center);
  // The main executor and the default notification centre.
  ActionsRollUpService();

  void willPresentNotification(const UserNotificationRequest& request,
                               std::function<void(unsigned presentation)> completion) override;
  void didReceiveNotificationResponse(const UserNotificationResponse& response,
                                      std::function<void()> completion) override;

  // For scheduling the notice; nothing schedules it yet.
  std::optional<Cancellable> timer;
  bool isRunning = false;

private:
  Executor& main_;
  NotificationCenter& center_;
};

} // namespace orv
