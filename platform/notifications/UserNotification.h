#pragma once

#include <string>

namespace orv {

// A notification the application asks to show: its identifier is the application's own and
// comes back with the user's response.
struct UserNotificationRequest {
  std::string identifier;
  std::string title;
  std::string body;
  bool operator==(const UserNotificationRequest&) const = default;
};

// What the user did with a shown notification: `actionIdentifier` is "default" for a click on
// the notification itself.
struct UserNotificationResponse {
  static constexpr const char* defaultActionIdentifier = "default";
  UserNotificationRequest request;
  std::string actionIdentifier = defaultActionIdentifier;
};

// How a notification is shown while the application is in front (bit set).
enum UserNotificationPresentation : unsigned {
  presentNone = 0,
  presentBanner = 1,
  presentSound = 2,
  presentBadge = 4,
  presentList = 8,
};

} // namespace orv
