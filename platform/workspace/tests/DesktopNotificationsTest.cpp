// Notifications through a notification server of our own on a private session bus.
#include <gtest/gtest.h>

#include "platform/workspace/DesktopNotifications.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv {
namespace {

// The notification server's side of "Notify", on its own thread and connection: it keeps what
// it was sent and answers with an id.
class FakeNotificationServer {
public:
  struct Shown {
    std::string app, title, body;
  };

  // Returns once the server thread has finished its setup, whether or not that worked; owned()
  // then tells if it holds the name. A notification sent before that could find no server.
  explicit FakeNotificationServer(std::string address) : address_(std::move(address)) {
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return started_; });
  }
  // run() returns once its loop is quit, so the quit has to come before the join.
  ~FakeNotificationServer() {
    g_main_loop_quit(loop_);
    thread_.join();
  }
  bool owned() const { return owned_; }
  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

private:
  static constexpr const char* introspection =
      "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
      "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
      "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
      "<arg type='u' direction='out'/></method></interface></node>";

  // Runs on the server's thread, called by its main loop for each "Notify"; `self` is the pointer
  // given at registration.
  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    const gchar *app, *icon, *title, *body;
    guint32 replaces;
    GVariant *actions, *hints;
    gint32 timeout;
    // The "&s" strings point into `parameters` and are copied into shown_ below; the "@" values
    // are new references, released after that.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &title, &body,
                  &actions, &hints, &timeout);
    auto* server = static_cast<FakeNotificationServer*>(self);
    {
      std::lock_guard lock(server->mutex_);
      server->shown_.push_back({app, title, body});
    }
    g_variant_unref(actions);
    g_variant_unref(hints);
    // Answers with the one unsigned number the introspection declares as output, and gives up the
    // invocation, which must not be used afterwards.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
  }

  void run() {
    // GDBus delivers calls to the context that is the thread's default when the object is
    // registered, so it is pushed first. Without it they would go to the global context, which
    // this thread does not run.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    // The message bus flag makes GIO send the bus its opening Hello, without which the bus accepts
    // no other call.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    if (connection) {
      // With exit-on-close set, the end of the bus would end the test process as well.
      g_dbus_connection_set_exit_on_close(connection, FALSE);
      static const GDBusInterfaceVTable table{call, nullptr, nullptr, {}};
      // Registered before the name is requested, so that a call arriving as soon as the name is
      // owned finds its object. The table is static because GIO keeps using it after this call.
      g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                        node->interfaces[0], &table, this, nullptr, nullptr);
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (reply) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned_ = result == 1; // the primary owner
        g_variant_unref(reply);
      }
    }
    {
      // Also reached when the connection or the name failed, or the constructor would wait
      // forever. owned_ is written before this lock is taken, so the constructor's thread sees its
      // final value.
      std::lock_guard lock(mutex_);
      started_ = true;
    }
    ready_.notify_all();
    g_main_loop_run(loop_);
    // Cleanup stays on this thread, since the context has to be popped by the thread that pushed
    // it.
    if (connection)
      g_object_unref(connection);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::string address_;
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;
  bool owned_ = false;
  std::vector<Shown> shown_;
};

// Goes through three states of the session in order: a bus without a server, a bus with one, and
// no bus. Both failures have to come back as a reason.
TEST(DesktopNotifications, TheServerGetsTheTitleAndTheEscapedBody) {
  testing::OpenboxDesktop desktop;
  const auto busError = desktop.startSessionBus();
  ASSERT_EQ(busError, "");
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  {
    // No server on the bus: a reason, not a notification.
    EXPECT_NE(DesktopNotifications::deliver("Meeting saved", "body"), "");
    // Lives in the inner block, so its thread has ended and its connection is released before the
    // bus is stopped.
    FakeNotificationServer server(address);
    ASSERT_TRUE(server.owned());
    EXPECT_EQ(DesktopNotifications::deliver("Meeting saved", "Notes & <b>plans</b>"), "");
    const auto shown = server.shown();
    // Exactly one: the attempt made before the server existed must not turn up late. It also
    // guards the indexing below.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Orvindle");
    EXPECT_EQ(shown[0].title, "Meeting saved");
    // The body may carry markup in this protocol, so its ampersand and angle brackets must arrive
    // as entities; the title above arrives unchanged.
    EXPECT_EQ(shown[0].body, "Notes &amp; &lt;b&gt;plans&lt;/b&gt;");
  }
  desktop.stop();
  // No bus at all.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_NE(DesktopNotifications::deliver("Meeting saved", "body"), "");
}

} // namespace
} // namespace orv
