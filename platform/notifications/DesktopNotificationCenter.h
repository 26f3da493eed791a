#pragma once

#include "platform/notifications/UserNotificationCenter.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

namespace orv {

// Notifications through the freedesktop notification server on the session bus (QtDBus, on the
// Qt event loop of the main thread). Each notification carries a "default" action, so a click
// comes back as ActionInvoked; the server's notification id is mapped to the request's
// identifier until NotificationClosed. While the delegate asks for a banner it is sent with the
// normal urgency, and with a sound hint when it asks for sound.
class DesktopNotificationCenter final : public QObject, public UserNotificationCenter {
  Q_OBJECT
public:
  static constexpr const char* soundName = "message-new-instant";

  // `appName` is the application name the server shows.
  explicit DesktopNotificationCenter(QString appName = QStringLiteral("Orvindle"));
  ~DesktopNotificationCenter() override;

  void setDelegate(UserNotificationCenterDelegate* delegate) override { delegate_ = delegate; }
  void add(const UserNotificationRequest& request,
           std::function<void(const std::string& error)> done) override;
  // Requests shown and not yet closed (for diagnostics and tests).
  size_t shownCount() const { return shown_.size(); }

private slots:
  void actionInvoked(uint id, const QString& actionKey);
  void notificationClosed(uint id, uint reason);

private:
  void send(const UserNotificationRequest& request, unsigned presentation,
            std::function<void(const std::string& error)> done);

  QString appName_;
  UserNotificationCenterDelegate* delegate_ = nullptr;
  std::map<uint32_t, UserNotificationRequest> shown_;
  bool subscribed_ = false;
};

} // namespace orv
