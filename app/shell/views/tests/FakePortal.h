#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <atomic>

namespace orv::testing {

// The XDG desktop portal's Settings interface, answering the colour scheme a test sets.
class FakePortal final : public QDBusVirtualObject {
public:
  std::atomic<uint> colorScheme{1}; // prefer dark

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != "org.freedesktop.portal.Settings" || message.member() != "ReadOne")
      return false;
    auto reply = message.createReply(
        QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(colorScheme)))));
    return connection.send(reply);
  }
};

} // namespace orv::testing
