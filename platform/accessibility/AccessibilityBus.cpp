/*
 * Asks the session bus about the accessibility bus with blocking calls that share one helper. The
 * helper returns a reply the caller must unref, or nullptr, which the public methods turn into
 * none or false.
 */
#include "platform/accessibility/AccessibilityBus.h"

#include <gio/gio.h>

namespace orv {
namespace {

const char* kBusName = "org.a11y.Bus";
const char* kBusPath = "/org/a11y/bus";
const char* kStatus = "org.a11y.Status";

// A call to org.a11y.Bus on the session bus; the reply or nullptr (with `error` set).
// Only turning accessibility on may start the bus's service.
GVariant* callBus(const char* interface, const char* method, GVariant* parameters,
                  const GVariantType* replyType, int timeoutMs, std::string* error,
                  GDBusCallFlags flags = G_DBUS_CALL_FLAGS_NO_AUTO_START) {
  GError* failure = nullptr;
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  GVariant* reply = nullptr;
  if (session) {
    // The call takes over the floating `parameters`, and a reply that does not match `replyType`
    // comes back as an error.
    reply = g_dbus_connection_call_sync(session, kBusName, kBusPath, interface, method, parameters,
                                        replyType, flags, timeoutMs, nullptr, &failure);
    g_object_unref(session);
  } else if (parameters) {
    // Without a connection nothing consumes the floating `parameters`; sinking and then releasing
    // them frees them.
    g_variant_unref(g_variant_ref_sink(parameters));
  }
  if (!reply && error)
    *error = failure ? failure->message : "no answer";
  g_clear_error(&failure);
  return reply;
}

} // namespace

std::optional<bool> AccessibilityBus::enabled(int timeoutMs) {
  GVariant* reply =
      callBus("org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", kStatus, "IsEnabled"),
              G_VARIANT_TYPE("(v)"), timeoutMs, nullptr);
  if (!reply)
    return std::nullopt;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // The type is checked first because g_variant_get_boolean accepts only a boolean. A value of
  // another type counts as off, not as no answer.
  const bool on =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  return on;
}

bool AccessibilityBus::enable(int timeoutMs, std::string* error) {
  GVariant* reply =
      callBus("org.freedesktop.DBus.Properties", "Set",
              g_variant_new("(ssv)", kStatus, "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
              timeoutMs, error, G_DBUS_CALL_FLAGS_NONE);
  if (!reply)
    return false;
  g_variant_unref(reply);
  return true;
}

std::optional<std::string> AccessibilityBus::address(int timeoutMs) {
  GVariant* reply =
      callBus(kBusName, "GetAddress", nullptr, G_VARIANT_TYPE("(s)"), timeoutMs, nullptr);
  if (!reply)
    return std::nullopt;
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  // "&s" borrows the string from the reply, so it is copied before the unref.
  std::string out = address ? address : "";
  g_variant_unref(reply);
  if (out.empty())
    return std::nullopt;
  return out;
}

} // namespace orv
