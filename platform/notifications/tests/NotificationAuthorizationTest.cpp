// Notification permission over the session bus: the test program runs itself again under
// dbus-run-session, so no desktop's notification server is ever asked.
#include "platform/notifications/NotificationAuthorization.h"
#include "base/testing/PrivateBusConfig.h"

#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// Set only for the inner run, where it selects the checks instead of another launch.
constexpr const char* kMark = "ORV_NOTIFICATION_AUTHORIZATION_PRIVATE_BUS";
using Status = NotificationAuthorization::Status;

// A notification server that only tells who it is.
class InformingServer final : public QDBusVirtualObject {
public:
  // owned is true only when both the object and the service name were registered; without the
  // name, status would read as denied.
  InformingServer()
      : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "orv-informing")) {
    owned = connection_.registerVirtualObject("/org/freedesktop/Notifications", this) &&
            connection_.interface()->registerService("org.freedesktop.Notifications").value() ==
                QDBusConnectionInterface::ServiceRegistered;
  }
  ~InformingServer() override {
    connection_.interface()->unregisterService("org.freedesktop.Notifications");
    connection_.unregisterObject("/org/freedesktop/Notifications");
    QDBusConnection::disconnectFromBus("orv-informing");
  }
  QString introspect(const QString&) const override { return {}; }
  // Counts the request before replying. The four strings have no bearing on the result, since the
  // authorization looks only at whether a proper reply came.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "GetServerInformation")
      return false;
    ++asked;
    connection.send(message.createReply(
        QVariantList{QString("scripted"), QString("orv"), QString("1"), QString("1.2")}));
    return true;
  }
  bool owned = false;
  int asked = 0;

private:
  QDBusConnection connection_;
};

void authorizationOnPrivateBus() {
  int argc = 1;
  char name[] = "authorization-test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  auto folder =
      std::filesystem::temp_directory_path() / ("orv-notif-auth-" + std::to_string(getpid()));
  // Settings left by an earlier run with the same process id could already hold the asked flag and
  // make the status authorized too early.
  std::filesystem::remove_all(folder);
  SettingsStore settings(folder / "settings.json");
  DesktopNotificationAuthorization authorization(settings);

  // No server on the bus: denied, and asking changes nothing.
  EXPECT_EQ(authorization.status(), Status::denied);
  // With no server the request fails before the flag is stored, so the key must still be missing.
  EXPECT_EQ(authorization.requestAuthorization(), Status::denied);
  EXPECT_FALSE(settings.contains(NotificationAuthorization::askedKey));

  {
    InformingServer server;
    ASSERT_TRUE(server.owned);
    // The call is answered by this same process: let its connection serve while waiting.
    EXPECT_EQ(authorization.status(), Status::notDetermined);
    Status asked = Status::notDetermined;
    // requestAuthorization blocks its thread until the reply comes, so it runs on a second thread
    // while this one dispatches the server's events.
    std::thread caller([&] { asked = authorization.requestAuthorization(); });
    // joinable stays true until join, so the count is what ends the loop. The server replies
    // within the same dispatch that raises the count, so the caller needs no further events from
    // here.
    while (caller.joinable() && server.asked == 0)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    caller.join();
    // Written by the other thread and read only after join, so no lock is needed.
    EXPECT_EQ(asked, Status::authorized);
    EXPECT_EQ(server.asked, 1);
    // The name is still owned and the flag is now stored, so both conditions for authorized hold.
    EXPECT_EQ(authorization.status(), Status::authorized);
  }
  std::filesystem::remove_all(folder);
}

// Same scheme of two runs: the outer one starts a private bus with this program on it and judges
// only the exit code.
TEST(NotificationAuthorization, DeniedWithoutAServerAuthorisedWhenTheServerAnswers) {
  if (std::getenv(kMark))
    return authorizationOnPrivateBus();
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // The path is quoted for the shell, and error output is merged so that one pipe carries the
  // whole log.
  const std::string command =
      std::string(kMark) + "=1 timeout 60 dbus-run-session --config-file='" +
      orv::testing::writePrivateBusConfig(std::filesystem::temp_directory_path() / "notice-bus")
          .string() +
      "' -- '" + self + "' --gtest_filter=NotificationAuthorization.* 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    output.append(chunk, got);
  const int status = pclose(pipe);
  // A run killed by a signal, failed checks or the 60 second limit all fail here, with the
  // collected log as the message.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

} // namespace
} // namespace orv
