/*
 * Finds, locks and unlocks the default secret collection on the session bus. Lookup and lock go
 * through libsecret and resolve the default alias anew at each call; unlock takes the path from
 * the lookup and sends it to the service over D-Bus with the password. Failures come back as
 * nullopt or false without a message, so callers have to check the result.
 */
#pragma once

// Control of the private GNOME Keyring that scripts/with-private-keyring.sh starts: lock its
// default collection, and unlock it again with the throwaway password the script keeps.

#include <libsecret/secret.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace orv::test {

inline std::optional<std::string> defaultCollectionPath() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) {
    g_clear_error(&error);
    return std::nullopt;
  }
  std::optional<std::string> path;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  if (collection) {
    // The string is copied into path here, because the proxy that owns it is released on the next
    // line.
    path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection));
    g_object_unref(collection);
  }
  g_clear_error(&error);
  g_object_unref(service);
  return path;
}

inline bool lockDefaultCollection() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) {
    g_clear_error(&error);
    return false;
  }
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  bool ok = false;
  if (collection) {
    // The list only borrows the collection, so the list and the reference are freed separately.
    GList* objects = g_list_append(nullptr, collection);
    // The call returns how many objects were locked, so zero or an error both give false.
    ok = secret_service_lock_sync(service, objects, nullptr, nullptr, &error) > 0;
    g_list_free(objects);
    g_object_unref(collection);
  }
  g_clear_error(&error);
  g_object_unref(service);
  return ok;
}

// Unlocks without a prompt, as a login would: gnome-keyring's own call that takes the password
// over a plain session of this connection.
inline bool unlockDefaultCollection() {
  // Without this variable, or without a default collection, nothing is sent and the result is
  // false.
  const char* file = std::getenv("ORV_KEYRING_PASSWORD_FILE");
  auto collection = defaultCollectionPath();
  if (!file || !collection)
    return false;
  std::ifstream in(file);
  // The whole file is the password, including a final newline if there is one. The extra
  // parentheses keep the line from being parsed as a function declaration.
  std::string password((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus)
    return false;
  bool ok = false;
  // The password call needs a session path, so one is opened first. The argument variants are
  // floating and are taken over by the call, which is why none of them is released here.
  GVariant* opened = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
      "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")),
      G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
  if (opened) {
    GVariant* output = nullptr;
    const char* session = nullptr;
    // The & makes session point into opened instead of copying, so opened has to live until the
    // second call has returned; output is a reference of its own.
    g_variant_get(opened, "(v&o)", &output, &session);
    auto bytes = [](const std::string& s) {
      return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, s.data(), s.size(), 1);
    };
    // The secret is a struct of session, parameters, value and content type; a plain session has
    // no parameters, hence the empty byte array. Any reply at all counts as success, as an error
    // or the ten second time-out returns null.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
        "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
        g_variant_new("(o(o@ay@ays))", collection->c_str(), session, bytes(""), bytes(password),
                      "text/plain"),
        nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
    ok = reply != nullptr;
    if (reply)
      g_variant_unref(reply);
    if (output)
      g_variant_unref(output);
    g_variant_unref(opened);
  }
  g_object_unref(bus);
  return ok;
}

} // namespace orv::test
