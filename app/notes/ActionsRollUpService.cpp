/*
 * Answers a notification centre's two callbacks. A notice about to show gets its presentation
 * flags at once, while a response to a roll-up notice becomes a task on the main executor that
 * posts to the centre.
 */
#include "app/notes/ActionsRollUpService.h"

#include "base/MainExecutor.h"

namespace orv {

ActionsRollUpService::ActionsRollUpService(Executor& main, NotificationCenter& center)
    : main_(main), center_(center) {}

ActionsRollUpService::ActionsRollUpService()
    : ActionsRollUpService(MainExecutor::shared(), NotificationCenter::defaultCenter()) {}

void ActionsRollUpService::willPresentNotification(
    const UserNotificationRequest&, std::function<void(unsigned presentation)> completion) {
  completion(presentBanner | presentSound);
}

void ActionsRollUpService::didReceiveNotificationResponse(const UserNotificationResponse& response,
                                                          std::function<void()> completion) {
  // rfind with position 0 matches only at the very start, so "actions-roll-up-7" passes and
  // "my-actions-roll-up" does not.
  if (response.request.identifier.rfind(identifierPrefix, 0) == 0) {
    // The task captures the centre and not this object, so it may run after the service is gone.
    NotificationCenter& center = center_;
    main_.post([&center] { center.post(tappedNotification); });
  }
  completion(); // without waiting for the post
}

} // namespace orv
