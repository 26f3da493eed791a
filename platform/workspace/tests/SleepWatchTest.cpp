// Sleep, session and screen saver signals from a login manager of our own on a private bus that
// stands for both the system and the session bus.
#include <gtest/gtest.h>

#include "platform/workspace/SleepWatch.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

#include <gio/gio.h>

#include <atomic>
#include <thread>

namespace orv {
namespace {

const char* const fakeSessionPath = "/org/freedesktop/login1/session/_7";

// logind's side: owns its name, answers GetSessionByPID and sends the signals it is told to.
class FakeLogin {
public:
  explicit FakeLogin(const std::string& address) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_)
      return;
    node_ =
        g_dbus_node_info_new_for_xml("<node><interface name='org.freedesktop.login1.Manager'>"
                                     "<method name='GetSessionByPID'><arg type='u' direction='in'/>"
                                     "<arg type='o' direction='out'/></method></interface></node>",
                                     nullptr);
    static const GDBusInterfaceVTable table{answer, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connection_, "/org/freedesktop/login1", node_->interfaces[0],
                                      &table, nullptr, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.login1", 0u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply)
      g_variant_unref(reply);
  }
  ~FakeLogin() {
    if (connection_)
      g_object_unref(connection_);
    if (node_)
      g_dbus_node_info_unref(node_);
  }
  bool ready() const { return connection_ != nullptr; }
  void emit(const char* path, const char* interface, const char* member, GVariant* parameters) {
    g_dbus_connection_emit_signal(connection_, nullptr, path, interface, member, parameters,
                                  nullptr);
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }

private:
  static void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant*, GDBusMethodInvocation* invocation, gpointer) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", fakeSessionPath));
  }
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
};

TEST(SleepWatch, EachSourceTellsSleepAndWake) {
  testing::OpenboxDesktop desktop;
  ASSERT_EQ(desktop.startSessionBus(), "");
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  {
    std::vector<std::string> heard;
    FakeLogin login(address);
    ASSERT_TRUE(login.ready());
    // The login manager answers from this thread's context, so the watch is made on another.
    std::atomic<SleepWatch*> made = nullptr;
    std::thread maker([&] {
      made = new SleepWatch([&heard] { heard.push_back("asleep"); },
                            [&heard] { heard.push_back("awake"); });
    });
    while (!made) // serve GetSessionByPID until the watch exists
      g_main_context_iteration(nullptr, FALSE);
    maker.join();
    std::unique_ptr<SleepWatch> watch(made.load());
    EXPECT_EQ(watch->subscriptions(), 4);
    auto deliver = [&](size_t count) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (heard.size() < count && std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
    };
    const char* manager = "org.freedesktop.login1.Manager";
    login.emit("/org/freedesktop/login1", manager, "PrepareForSleep", g_variant_new("(b)", TRUE));
    login.emit("/org/freedesktop/login1", manager, "PrepareForSleep", g_variant_new("(b)", FALSE));
    // The watch listens on two connections, whose signals may arrive in either order: each
    // source is heard before the next one speaks.
    deliver(2);
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "Active", g_variant_new_boolean(FALSE));
    login.emit(fakeSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
               g_variant_new("(sa{sv}as)", "org.freedesktop.login1.Session", &changed, nullptr));
    deliver(3);
    login.emit("/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged",
               g_variant_new("(b)", FALSE));
    // Another interface's ActiveChanged is not the screen saver's.
    login.emit("/x", "org.example.Other", "ActiveChanged", g_variant_new("(b)", TRUE));
    deliver(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"asleep", "awake", "asleep", "awake"}));
    watch->stop();
    login.emit("/org/freedesktop/login1", manager, "PrepareForSleep", g_variant_new("(b)", TRUE));
    for (int i = 0; i < 100; ++i)
      g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(heard.size(), 4u);
  }
  desktop.stop();
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

} // namespace
} // namespace orv
