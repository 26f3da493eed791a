/*
 * Derives the permission from two facts: whether a notification server owns its bus name, and
 * whether an earlier request was answered and remembered in the settings.
 */
#include "platform/notifications/NotificationAuthorization.h"

#include "base/SettingsStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace orv {
namespace {

constexpr const char* service = "org.freedesktop.Notifications";

bool serverOnBus() {
  auto bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() &&
         bus.interface()->isServiceRegistered(service).value();
}

} // namespace

NotificationAuthorization::Status DesktopNotificationAuthorization::status() {
  if (!serverOnBus())
    return Status::denied;
  // The stored flag counts only while a server is present.
  return settings_.boolValue(askedKey) ? Status::authorized : Status::notDetermined;
}

NotificationAuthorization::Status DesktopNotificationAuthorization::requestAuthorization() {
  if (!serverOnBus())
    return Status::denied;
  auto call = QDBusMessage::createMethodCall(service, "/org/freedesktop/Notifications", service,
                                             "GetServerInformation");
  // Blocks the calling thread for up to 5 seconds.
  QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  if (reply.type() != QDBusMessage::ReplyMessage)
    return Status::denied;
  // Stored only after a real reply, so a failed request leaves the status undetermined.
  settings_.set(askedKey, true);
  return Status::authorized;
}

} // namespace orv
