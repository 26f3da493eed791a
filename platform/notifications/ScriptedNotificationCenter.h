#pragma once

#include "platform/notifications/UserNotificationCenter.h"

#include <vector>

namespace orv {

// A notification centre for callers' tests: it keeps what was added, with how the delegate
// asked to show it, and hands the delegate the responses the test makes.
class ScriptedNotificationCenter final : public UserNotificationCenter {
public:
  struct Shown {
    UserNotificationRequest request;
    unsigned presentation = presentNone;
  };

  void setDelegate(UserNotificationCenterDelegate* delegate) override { delegate_ = delegate; }
  void add(const UserNotificationRequest& request,
           std::function<void(const std::string& error)> done) override {
    auto show = [this, request, done](unsigned presentation) {
      shown.push_back({request, presentation});
      if (done)
        done({});
    };
    if (delegate_)
      delegate_->willPresentNotification(request, show);
    else
      show(presentBanner);
  }

  // The user acts on a notification with this identifier; true once the delegate completed.
  bool respond(const std::string& identifier,
               const std::string& action = UserNotificationResponse::defaultActionIdentifier) {
    if (!delegate_)
      return false;
    bool completed = false;
    delegate_->didReceiveNotificationResponse({{identifier, "", ""}, action},
                                              [&completed] { completed = true; });
    return completed;
  }

  std::vector<Shown> shown;

private:
  UserNotificationCenterDelegate* delegate_ = nullptr;
};

} // namespace orv
