// The desktop centre against a scripted notification server on a private session bus: the test
// program runs itself again under dbus-run-session, so no desktop's server is ever touched.
#include "base/testing/PrivateBusConfig.h"

#include "platform/notifications/DesktopNotificationCenter.h"
#include <filesystem>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

#include <climits>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

// Tells the two runs apart: without this variable the test starts itself again, with it the checks
// run.
constexpr const char* kPrivateBusMark = "ORV_NOTIFICATIONS_PRIVATE_BUS";

// The server's side of "Notify" on a connection of its own: keeps what it was sent and answers
// with ids from 41 up.
class ScriptedNotificationsServer final : public QDBusVirtualObject {
public:
  struct Received {
    QString app, title, body;
    QStringList actions;
    QVariantMap hints;
  };

  // Uses a named connection apart from the centre's shared one, so calls and signals really cross
  // the bus. The object is registered before the service name, so it can answer as soon as the
  // name is visible.
  ScriptedNotificationsServer()
      : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "orv-scripted")) {
    owned = connection_.registerVirtualObject("/org/freedesktop/Notifications", this) &&
            connection_.interface()->registerService("org.freedesktop.Notifications").value() ==
                QDBusConnectionInterface::ServiceRegistered;
  }
  ~ScriptedNotificationsServer() override {
    connection_.unregisterObject("/org/freedesktop/Notifications");
    QDBusConnection::disconnectFromBus("orv-scripted");
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // Returning false makes Qt answer the caller with an error.
    if (message.member() != "Notify")
      return false;
    // Positions follow the Notify call: 0 application, 3 title, 4 body, 5 actions, 6 hints. The
    // hints arrive still marshalled, hence the cast.
    const auto args = message.arguments();
    received.push_back({args.value(0).toString(), args.value(3).toString(),
                        args.value(4).toString(), args.value(5).toStringList(),
                        qdbus_cast<QVariantMap>(args.value(6))});
    // The entry is already stored, so the first reply carries 40 + 1 = 41.
    connection.send(message.createReply(QVariant::fromValue(uint(40 + received.size()))));
    return true;
  }
  // Sent on the connection that owns the service name, since the centre subscribed to signals from
  // that service only.
  void emitSignal(const QString& name, QVariantList arguments) {
    auto signal = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                             "org.freedesktop.Notifications", name);
    signal.setArguments(arguments);
    connection_.send(signal);
  }

  bool owned = false;
  std::vector<Received> received;

private:
  QDBusConnection connection_;
};

// Answers at once, inside the call, with whatever presentation the test has set.
class RecordingDelegate final : public UserNotificationCenterDelegate {
public:
  void willPresentNotification(const UserNotificationRequest&,
                               std::function<void(unsigned)> completion) override {
    completion(presentation);
  }
  void didReceiveNotificationResponse(const UserNotificationResponse& response,
                                      std::function<void()> completion) override {
    responses.push_back(response);
    completion();
  }
  unsigned presentation = presentBanner | presentSound;
  std::vector<UserNotificationResponse> responses;
};

// Runs the event loop, without which no reply or signal would be delivered. The condition is
// checked once more at the end, so success in the last round still counts; false means the time
// ran out.
template <class Pred> bool spinUntil(Pred done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

void onPrivateBus() {
  int argc = 1;
  char name[] = "notifications-test";
  char* argv[] = {name, nullptr};
  // Must exist before the D-Bus objects, and being declared first it also outlives them. The
  // delegate likewise outlives the centre, which keeps a bare pointer to it.
  QCoreApplication app(argc, argv);
  ScriptedNotificationsServer server;
  ASSERT_TRUE(server.owned);
  RecordingDelegate delegate;
  DesktopNotificationCenter center;
  center.setDelegate(&delegate);

  std::vector<std::string> results;
  center.add({"actions-roll-up-3", "3 open actions", "Call <Jo> & Sam"},
             [&](const std::string& error) { results.push_back(error); });
  ASSERT_TRUE(spinUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(results[0], "");
  ASSERT_EQ(server.received.size(), 1u);
  const auto& shown = server.received[0];
  EXPECT_EQ(shown.app, "Orvindle");
  EXPECT_EQ(shown.title, "3 open actions");
  EXPECT_EQ(shown.body, "Call &lt;Jo&gt; &amp; Sam");
  EXPECT_TRUE(shown.actions.contains("default"));
  EXPECT_EQ(shown.hints.value("sound-name").toString(), DesktopNotificationCenter::soundName);
  EXPECT_EQ(shown.hints.value("urgency").toInt(), 1);

  // A click on it comes back with the request's identifier; another id is not ours.
  server.emitSignal("ActionInvoked", {uint(99), QString("default")});
  // Both signals leave on one connection and arrive in order. Once the response to 41 is there, 99
  // has been handled too, so a size of exactly 1 shows that it was ignored.
  server.emitSignal("ActionInvoked", {uint(41), QString("default")});
  ASSERT_TRUE(spinUntil([&] { return !delegate.responses.empty(); }));
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0].request.identifier, "actions-roll-up-3");
  EXPECT_EQ(delegate.responses[0].actionIdentifier, "default");

  // Once closed, the id is forgotten.
  server.emitSignal("NotificationClosed", {uint(41), uint(2)});
  ASSERT_TRUE(spinUntil([&] { return center.shownCount() == 0; }));

  // A delegate that wants no banner keeps it from the server.
  delegate.presentation = presentList;
  // presentList lacks the banner bit, so the callback reports success while the server's count
  // stays at 1.
  center.add({"quiet", "t", "b"}, [&](const std::string& error) { results.push_back(error); });
  ASSERT_TRUE(spinUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(server.received.size(), 1u);
}

// The outer run only launches the inner one and checks its exit code; the expectations on the
// centre are evaluated in the inner run.
TEST(DesktopNotificationCenter, ShowsNoticesAndRoutesClicksOnAPrivateBus) {
  if (std::getenv(kPrivateBusMark))
    return onPrivateBus();
  // readlink adds no terminator, so the buffer is zeroed and its last byte kept free.
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // The variable in front reaches the inner run through the environment. The filter keeps that run
  // to this suite, and timeout ends it after 60 seconds if it hangs.
  const std::string command =
      std::string(kPrivateBusMark) + "=1 timeout 60 dbus-run-session --config-file='" +
      orv::testing::writePrivateBusConfig(std::filesystem::temp_directory_path() / "notice-bus")
          .string() +
      "' -- '" + self + "' --gtest_filter=DesktopNotificationCenter.* 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char chunk[4096];
  size_t got;
  // Reads to the end before pclose, so the inner run cannot block on a full pipe. The text is
  // shown only on failure.
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    output.append(chunk, got);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

} // namespace
} // namespace orv
