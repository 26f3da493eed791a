#pragma once

#include <string>

namespace orv {

class SettingsStore;

// Whether the application may post notifications. The desktop has no permission prompt: no
// notification server on the session bus reads as denied; a server the application never asked
// reads as not determined; asking succeeds when the server answers GetServerInformation.
class NotificationAuthorization {
public:
  enum class Status { notDetermined, denied, authorized, provisional, ephemeral };
  static constexpr const char* askedKey = "notificationAuthorizationAsked";

  virtual ~NotificationAuthorization() = default;
  virtual Status status() = 0;
  // Asks; the answer is authorised or denied.
  virtual Status requestAuthorization() = 0;
};

// The freedesktop notification server on the session bus (QtDBus; main thread).
class DesktopNotificationAuthorization final : public NotificationAuthorization {
public:
  explicit DesktopNotificationAuthorization(SettingsStore& settings) : settings_(settings) {}
  Status status() override;
  Status requestAuthorization() override;

private:
  SettingsStore& settings_;
};

} // namespace orv
