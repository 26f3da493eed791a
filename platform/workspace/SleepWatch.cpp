/*
 * Turns D-Bus signals into two callbacks. The constructor opens a private connection to each bus,
 * subscribes, then makes a round trip so that the subscriptions hold before it returns. From then
 * on GLib delivers each signal to a static handler, which checks its type and passes a flag to
 * tell(). The handlers get a bare pointer to the State, so the subscriptions have to be dropped
 * before it is destroyed, which the destructor does through stop().
 */
#include "platform/workspace/SleepWatch.h"

#include <gio/gio.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace orv {

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
// Bounds each blocking call. The constructor makes up to three (session lookup and two pings), so
// silent services can hold it for about 3 s, besides the time to connect.
constexpr int kCallTimeoutMs = 1000;

GDBusConnection* connectTo(GBusType type) {
  gchar* address = g_dbus_address_get_for_bus_sync(type, nullptr, nullptr);
  if (!address)
    return nullptr;
  // A connection made from the address is not the shared one that g_bus_get_sync returns, so
  // stop() can close it without cutting off other users of the bus. The message-bus flag makes
  // GLib send the Hello that a bus expects first.
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  // With exit-on-close off, losing the bus ends the signals and not the process.
  if (connection)
    g_dbus_connection_set_exit_on_close(connection, FALSE);
  return connection;
}

// The object path of this process's login session; empty when logind does not know it.
std::string sessionPath(GDBusConnection* system) {
  // GLib checks the reply against "(o)" and returns null on a mismatch, so a non-null reply holds
  // one object path. Without auto-start, the question does not launch logind where it is not
  // running.
  GVariant* reply = g_dbus_connection_call_sync(
      system, kLogin, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
      "GetSessionByPID", g_variant_new("(u)", guint32(::getpid())), G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
  if (!reply)
    return {};
  const gchar* path = nullptr;
  // "&o" lends a pointer into the reply, so the path is copied before the reply is released.
  g_variant_get(reply, "(&o)", &path);
  std::string out = path ? path : "";
  g_variant_unref(reply);
  return out;
}

// A round trip to the bus: the match rules sent before it are in force once it returns, so no
// signal sent after the watch is made is missed.
void settle(GDBusConnection* connection) {
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
      "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (reply)
    g_variant_unref(reply);
}

} // namespace

struct SleepWatch::State {
  std::function<void()> asleep, awake;
  GDBusConnection* system = nullptr;
  GDBusConnection* session = nullptr;
  std::vector<std::pair<GDBusConnection*, guint>> subscriptions;

  void tell(bool sleeping) {
    // Either callback may be empty; calling an empty std::function would throw.
    if (sleeping ? bool(asleep) : bool(awake))
      sleeping ? asleep() : awake();
  }

  // PrepareForSleep (b) and ActiveChanged (b): true means going to sleep or the saver is on.
  static void onFlag(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
      return;
    // GLib writes a gboolean, which is as wide as an int; a C++ bool here would be overrun.
    gboolean on = FALSE;
    g_variant_get(parameters, "(b)", &on);
    static_cast<State*>(data)->tell(on);
  }

  // The session's PropertiesChanged (s a{sv} as): an inactive session counts as asleep.
  static void onSession(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)")))
      return;
    GVariant* changed = g_variant_get_child_value(parameters, 1);
    gboolean active = FALSE;
    // The lookup fails when "Active" is absent or no boolean, so changes of other properties call
    // nothing. Active = false becomes tell(true), hence `asleep`.
    const bool has = g_variant_lookup(changed, "Active", "b", &active);
    g_variant_unref(changed);
    if (has)
      static_cast<State*>(data)->tell(!active);
  }

  void subscribe(GDBusConnection* c, const char* sender, const char* interface, const char* member,
                 const char* path, const char* arg0, GDBusSignalCallback callback) {
    guint id =
        g_dbus_connection_signal_subscribe(c, sender, interface, member, path, arg0,
                                           G_DBUS_SIGNAL_FLAGS_NONE, callback, this, nullptr);
    // Only a real id is kept, as the list serves both to unsubscribe and to count.
    if (id)
      subscriptions.emplace_back(c, id);
  }

  void stop() {
    // Unsubscribing comes before the connections are released, since the list holds plain pointers
    // to them. Afterwards the list is empty and both pointers are null, so a second stop(), such
    // as the destructor's, does nothing.
    for (auto [connection, id] : subscriptions)
      g_dbus_connection_signal_unsubscribe(connection, id);
    subscriptions.clear();
    for (auto** connection : {&system, &session})
      if (*connection) {
        g_dbus_connection_close_sync(*connection, nullptr, nullptr);
        g_object_unref(*connection);
        *connection = nullptr;
      }
  }
};

SleepWatch::SleepWatch(std::function<void()> asleep, std::function<void()> awake)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.asleep = std::move(asleep);
  s.awake = std::move(awake);
  if ((s.system = connectTo(G_BUS_TYPE_SYSTEM))) {
    // No arg0 filter here, as the signal's argument is a boolean and arg0 matches strings. The
    // PropertiesChanged subscription below needs one, because its first argument names the
    // interface whose properties changed.
    s.subscribe(s.system, kLogin, "org.freedesktop.login1.Manager", "PrepareForSleep",
                "/org/freedesktop/login1", nullptr, &State::onFlag);
    const std::string path = sessionPath(s.system);
    if (!path.empty())
      s.subscribe(s.system, kLogin, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  path.c_str(), "org.freedesktop.login1.Session", &State::onSession);
    settle(s.system);
  }
  // The freedesktop screen saver and GNOME's send the same signal under their own names.
  if ((s.session = connectTo(G_BUS_TYPE_SESSION))) {
    // With no sender or path given, the signal matches whoever emits it. A desktop that emits it
    // under both names causes two calls for one change.
    for (const char* saver : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
      s.subscribe(s.session, nullptr, saver, "ActiveChanged", nullptr, nullptr, &State::onFlag);
    settle(s.session);
  }
}

SleepWatch::~SleepWatch() {
  stop();
}

void SleepWatch::stop() {
  state_->stop();
}

int SleepWatch::subscriptions() const {
  return int(state_->subscriptions.size());
}

} // namespace orv
