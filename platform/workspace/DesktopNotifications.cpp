/*
 * Sends a single Notify call over a private D-Bus connection that lasts for one delivery. Finding
 * the address, connecting and calling share one error variable; the first step to fail ends the
 * delivery and its message becomes the returned text.
 */
#include "platform/workspace/DesktopNotifications.h"

#include <gio/gio.h>

#include <memory>

namespace orv {
namespace {

// Drops a reference instead of deleting, so the connection is released on every return path.
template <class T> struct GFree {
  void operator()(T* p) const { g_object_unref(p); }
};

// Takes ownership of the error and frees it, so the caller must not use it afterwards.
std::string takeMessage(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error)
    g_error_free(error);
  return text;
}

} // namespace

std::string DesktopNotifications::deliver(const std::string& title, const std::string& body) {
  GError* error = nullptr;
  // A connection of our own: the shared session connection ends the process when its bus goes.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!address)
    return "no session bus: " + takeMessage(error);
  std::unique_ptr<GDBusConnection, GFree<GDBusConnection>> connection(
      g_dbus_connection_new_for_address_sync(
          address,
          GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                               G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &error));
  g_free(address);
  if (!connection)
    return "no session bus: " + takeMessage(error);
  g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
  gchar* escaped = g_markup_escape_text(body.c_str(), -1);
  // Id 0 replaces no earlier notification, the two null pointers stand for empty action and hint
  // arrays, and -1 leaves the expiry to the server.
  GVariant* reply = g_dbus_connection_call_sync(
      connection.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "Notify",
      g_variant_new("(susssasa{sv}i)", "Orvindle", 0u, "", title.c_str(), escaped, nullptr, nullptr,
                    -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  g_free(escaped);
  if (!reply)
    return "the notification was not shown: " + takeMessage(error);
  g_variant_unref(reply);
  return {};
}

} // namespace orv
