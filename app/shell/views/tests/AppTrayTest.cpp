// The application's tray icon as a desktop's StatusNotifierItem host sees it: a private session
// bus on which this test is the watcher that panels provide, the real application on the
// private X server registering its item there, and the host's calls that a click on the icon
// and a choice in its menu make.
#include "AppProcess.h"
#include "TopLevelWindows.h"
#include "app/testkit/XvfbSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using orv::testing::stillRuns;
using orv::testing::TopLevelWindows;
using orv::testing::waitFor;
using orv::testing::XvfbSession;
using namespace std::chrono_literals;

// The StatusNotifierWatcher a panel runs: it takes the items that register.
class FakeStatusNotifierWatcher final : public QDBusVirtualObject {
public:
  QStringList items;

  QString introspect(const QString&) const override {
    return "<interface name=\"org.kde.StatusNotifierWatcher\">"
           "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
           "direction=\"in\"/></method>"
           "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
           "direction=\"in\"/></method>"
           "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
           "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
           "</interface>";
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "RegisterStatusNotifierItem" && !message.arguments().isEmpty()) {
      items << message.arguments()[0].toString();
      return connection.send(message.createReply());
    }
    if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
      const QString name = message.arguments().value(1).toString();
      QVariant value = name == "ProtocolVersion" ? QVariant(0) : QVariant(true);
      return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
    }
    return false;
  }
};

// Runs a command and answers what it printed.
std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      text.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return text;
}

class AppTrayTest : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::withAccessibilityBus(); // the private session bus
    XvfbSession::ensure();
    home = XvfbSession::home() / "tray"; // short: the runtime folder holds a socket
    fs::remove_all(home);
    fs::create_directories(home / "XDG_RUNTIME_DIR");
    fs::permissions(home / "XDG_RUNTIME_DIR", fs::perms::owner_all);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerVirtualObject("/StatusNotifierWatcher", &watcher));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
  }
  void TearDown() override {
    QDBusConnection::sessionBus().unregisterService("org.kde.StatusNotifierWatcher");
    QDBusConnection::sessionBus().unregisterObject("/StatusNotifierWatcher");
    fs::remove_all(home);
  }

  // A host's call on the item `service`, through the desktop's own D-Bus tool.
  std::string call(const QString& service, const std::string& path, const std::string& method,
                   const std::string& arguments) {
    return output("gdbus call --session --dest '" + service.toStdString() + "' --object-path " +
                  path + " --method " + method + " -- " + arguments + " 2>&1");
  }

  FakeStatusNotifierWatcher watcher;
  fs::path home;
};

TEST_F(AppTrayTest, TheIconShowsTheClosedWindowAndItsMenuQuits) {
  TopLevelWindows x;
  ASSERT_TRUE(x.connected());
  AppProcess app(home, {},
                 {{"DISPLAY", std::getenv("DISPLAY")},
                  {"QT_QPA_PLATFORM", "xcb"},
                  {"DBUS_SESSION_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS")}});
  ASSERT_GT(app.pid, 0);
  TopLevelWindows::Window window = 0;
  ASSERT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 60s))
      << app.output;
  ASSERT_TRUE(waitFor(
      app, [&] { return !watcher.items.isEmpty(); }, 20s))
      << "no tray icon registered\n"
      << app.output;
  const QString item = watcher.items.front();

  x.askToClose(window);
  ASSERT_TRUE(waitFor(
      app, [&] { return !x.isViewable(window); }, 10s))
      << app.output;
  ASSERT_TRUE(stillRuns(app.pid));

  // A click on the icon brings the window back.
  call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", "0 0");
  EXPECT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 10s))
      << app.output;

  // The icon's menu, as the host reads it: "Show Orvindle" and "Quit Orvindle".
  const std::string layout =
      call(item, "/MenuBar", "com.canonical.dbusmenu.GetLayout", "0 -1 '[]'");
  EXPECT_NE(layout.find("'Show Orvindle'"), std::string::npos) << layout;
  std::smatch quit;
  ASSERT_TRUE(std::regex_search(layout, quit, std::regex(R"(\((\d+), \{[^}]*'Quit Orvindle')")))
      << layout;
  call(item, "/MenuBar", "com.canonical.dbusmenu.Event", quit[1].str() + " clicked '<int32 0>' 0");
  EXPECT_EQ(app.finish(30s), 0) << app.output;
}

} // namespace
