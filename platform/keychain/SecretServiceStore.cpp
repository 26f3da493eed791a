/*
 * Keeps secrets in the desktop's Secret Service through libsecret, and asks the session bus
 * directly whether such a service can be used. store, find and erase share one path: reject
 * unusable names, take the Impl mutex, push the private main context, open the service if needed,
 * then start an asynchronous call and drive that context until it completes or times out. The
 * static probes build a context of their own and need no Impl. Results of calls are owned
 * references that the receiving code must release.
 */
#include "platform/keychain/SecretServiceStore.h"

#include "base/Log.h"
#include "base/Utf8.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>

namespace orv {
namespace {

// Both schemas carry the same two attributes and differ in name. libsecret matches the name as
// well, so an item saved for one location is not found through the other; renaming a schema would
// hide the items already saved under it. The entry with a null name ends the attribute list.
const SecretSchema standardSchema = {"com.orvindle.Secret",
                                     SECRET_SCHEMA_NONE,
                                     {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

const SecretSchema dataProtectionSchema = {"com.orvindle.Secret.DataProtection",
                                           SECRET_SCHEMA_NONE,
                                           {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                           0,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};

const SecretSchema* schemaFor(SecretLocation location) {
  return location == SecretLocation::standard ? &standardSchema : &dataProtectionSchema;
}

// D-Bus strings must be UTF-8 without NUL; anything else would collide or be rejected.
bool usableName(const std::string& name) {
  // A std::string may hold a NUL, but readers of c_str() stop at it: a name made of a, NUL and b
  // would go out as plain a and hit another item.
  return Utf8::isValid(name) && name.find('\0') == std::string::npos;
}

// The table has no free functions and holds bare pointers into the caller's strings, so both
// strings must outlive this object unchanged.
struct Attributes {
  GHashTable* table;
  Attributes(const std::string& service, const std::string& account)
      : table(g_hash_table_new(g_str_hash, g_str_equal)) {
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  }
  ~Attributes() { g_hash_table_unref(table); }
};

// Takes ownership of the error and frees it, so callers must not touch it afterwards; null means
// success and logs nothing.
void logError(const char* what, GError* error) {
  if (error) {
    Log::line("Keychain", std::string(what) + ": " + error->message);
    g_error_free(error);
  }
}

// One asynchronous GLib call on a private main context, bounded in time. When the time-out
// passes the call is cancelled; when even the cancellation does not complete it promptly, the
// call is abandoned (its late completion frees the pending record).
class BoundedCall {
public:
  using Start = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

  // Returns the result (owned by the caller), or nullptr when the call timed out.
  static GAsyncResult* run(GMainContext* context, Duration timeout, const Start& start) {
    // On the heap because an abandoned call can reach ready() after run() has returned.
    auto* pending = new Pending;
    GCancellable* cancellable = g_cancellable_new();
    // The caller must already have made `context` the thread default: GLib delivers the callback
    // to the context that was default at the start, and waitFor iterates only this one.
    start(cancellable, &BoundedCall::ready, pending);
    // A cancelled call still completes through its callback, so it gets one more second: a limit
    // of 5 s can take about 6 s. The result is then returned as usual and the finish function
    // reports the cancellation.
    if (!waitFor(context, pending, timeout)) {
      g_cancellable_cancel(cancellable);
      if (!waitFor(context, pending, std::chrono::seconds(1))) {
        // Ownership of the record passes to ready(), which may run while a later call iterates the
        // same context.
        pending->abandoned = true;
        g_object_unref(cancellable);
        return nullptr;
      }
    }
    g_object_unref(cancellable);
    GAsyncResult* result = pending->result;
    delete pending;
    return result;
  }

private:
  struct Pending {
    bool done = false;
    bool abandoned = false;
    GAsyncResult* result = nullptr;
  };

  static void ready(GObject*, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    if (pending->abandoned) {
      delete pending;
      return;
    }
    // GLib may drop its own reference once the callback returns; this extra one is what run()
    // hands to its caller.
    pending->result = G_ASYNC_RESULT(g_object_ref(result));
    pending->done = true;
  }

  static bool waitFor(GMainContext* context, Pending* pending, Duration limit) {
    bool expired = false;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    // A limit that truncates to 0 ms is raised to 1 ms.
    GSource* timer = g_timeout_source_new(static_cast<guint>(std::max<int64_t>(ms, 1)));
    g_source_set_callback(
        timer,
        [](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          return gboolean(G_SOURCE_REMOVE);
        },
        &expired, nullptr);
    // On the same context as the call, so that the blocking iteration below wakes up even when no
    // reply ever comes.
    g_source_attach(timer, context);
    while (!pending->done && !expired)
      g_main_context_iteration(context, TRUE);
    // The timer holds the address of a local variable, so it must be destroyed before returning,
    // also when the call finished first.
    g_source_destroy(timer);
    g_source_unref(timer);
    // `done` decides, not `expired`: a reply handled in the same iteration as the time-out still
    // counts.
    return pending->done;
  }
};

// Runs `body` with `context` as this thread's default context, so async calls complete there.
template <class Body> auto withContext(GMainContext* context, Body&& body) {
  g_main_context_push_thread_default(context);
  // Pops after the body has ended, also when it throws, so that push and pop stay paired on this
  // thread.
  struct Pop {
    GMainContext* c;
    ~Pop() { g_main_context_pop_thread_default(c); }
  } pop{context};
  return body();
}

// Tells where a bus might be reached, not that one listens: a set address is taken as it is, while
// the fallback needs an absolute runtime folder holding a socket named bus.
bool sessionBusAddressKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address)
    return true;
  // GLib also finds the bus at $XDG_RUNTIME_DIR/bus; without either it would try to launch one.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // With an error code, a missing or unreadable path gives false instead of an exception.
  std::error_code ec;
  return runtime && *runtime == '/' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

// The reply, or nullptr; `answered` (when given) is false when no answer came in time, true
// when the peer answered, if only with an error.
GVariant* callBus(GMainContext* context, Duration timeout, GDBusConnection* bus,
                  const char* destination, const char* path, const char* interface,
                  const char* method, GVariant* parameters, const char* replyType,
                  bool* answered = nullptr) {
  // Set first, so that the early return after a time-out already leaves the right value.
  if (answered)
    *answered = false;
  auto ms =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count());
  // The peer is not launched just by being asked (NO_AUTO_START); startActivatable does that as a
  // separate step. A floating `parameters` is consumed by the call, which lets callers pass
  // g_variant_new directly.
  GAsyncResult* result = BoundedCall::run(context, timeout, [&](GCancellable* c, auto cb, auto d) {
    g_dbus_connection_call(bus, destination, path, interface, method, parameters,
                           G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, ms, c, cb,
                           d);
  });
  if (!result)
    return nullptr;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(bus, result, &error);
  g_object_unref(result);
  // Running out of time can also arrive as an error, from D-Bus's own limit or from the
  // cancellation in BoundedCall. Any other error counts as an answer.
  if (answered)
    *answered = !error || !(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                            g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED));
  if (error)
    g_error_free(error);
  return reply;
}

} // namespace

// State behind one store object. Its methods expect the caller to hold `mutex` and to run inside
// withContext(context); those that use `service` also need open() to have returned true.
struct SecretServiceStore::Impl {
  // Has no default: the constructor sets it right after creating the Impl.
  Duration timeout;
  std::mutex mutex;
  GMainContext* context = g_main_context_new();
  // Null until open() first succeeds, then kept until destruction.
  SecretService* service = nullptr;

  ~Impl() {
    if (service)
      g_object_unref(service);
    g_main_context_unref(context);
  }

  GAsyncResult* run(const BoundedCall::Start& start) {
    return BoundedCall::run(context, timeout, start);
  }

  // Opens the service with a session for secret transfer; retried on the next call on failure.
  bool open() {
    if (service)
      return true;
    GAsyncResult* result = run([](GCancellable* c, auto cb, auto d) {
      secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, c, cb, d);
    });
    if (!result) {
      Log::line("Keychain", "the Secret Service did not answer in time");
      return false;
    }
    GError* error = nullptr;
    service = secret_service_open_finish(result, &error);
    g_object_unref(result);
    logError("could not open the Secret Service", error);
    return service != nullptr;
  }

  // The default collection's object path when it exists and is unlocked; `quiet`: a locked one
  // is not logged.
  std::optional<std::string> unlockedDefaultCollection(bool quiet = false) {
    GAsyncResult* result = run([&](GCancellable* c, auto cb, auto d) {
      secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, c, cb,
                                  d);
    });
    if (!result)
      return std::nullopt;
    GError* error = nullptr;
    SecretCollection* collection = secret_collection_for_alias_finish(result, &error);
    g_object_unref(result);
    logError("could not find the default collection", error);
    // Null without an error means that no collection carries the default alias; the caller sees
    // the same nullopt as for a failure.
    if (!collection)
      return std::nullopt;
    // Holds a copy, because the path pointer belongs to the proxy that is released below.
    std::optional<std::string> path;
    if (!secret_collection_get_locked(collection))
      path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection));
    else if (!quiet)
      Log::line("Keychain", "the default collection is locked; not unlocking it");
    g_object_unref(collection);
    return path;
  }

  // Matching items with their secrets loaded where unlocked; nothing is unlocked to find them.
  std::optional<GList*> search(SecretLocation location, const std::string& serviceName,
                               const std::string& account) {
    // The result has two empty forms: nullopt when the search failed or timed out, and a null
    // GList, GLib's empty list, when it worked and matched nothing. Callers must tell them apart,
    // and free the list together with its items.
    Attributes attributes(serviceName, account);
    GAsyncResult* result = run([&](GCancellable* c, auto cb, auto d) {
      // ALL returns each match instead of just the first, which erase relies on. The unlock flag
      // is left out, so locked items come back without a secret.
      secret_service_search(
          service, schemaFor(location), attributes.table,
          static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), c, cb, d);
    });
    if (!result)
      return std::nullopt;
    GError* error = nullptr;
    GList* items = secret_service_search_finish(service, result, &error);
    g_object_unref(result);
    if (error) {
      logError("search failed", error);
      return std::nullopt;
    }
    return items;
  }
};

SecretServiceStore::SecretServiceStore(Duration timeout) : impl_(std::make_unique<Impl>()) {
  impl_->timeout = timeout;
}

SecretServiceStore::~SecretServiceStore() = default;

namespace {

// The defaults describe a session without a service, so returning {} means `none`. `unlocked`
// becomes true only together with `running`.
struct BusProbe {
  SecretServiceStore::Presence presence = SecretServiceStore::Presence::none;
  bool unlocked = false;
};

// What the running service's default collection says. A service without one (its alias names
// "/", or it refuses to tell) cannot hold our secrets, which are only ever written there.
BusProbe probeDefaultCollection(GMainContext* context, Duration timeout, GDBusConnection* bus,
                                bool askUnlocked) {
  using Presence = SecretServiceStore::Presence;
  bool answered = false;
  GVariant* alias = callBus(context, timeout, bus, "org.freedesktop.secrets",
                            "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                            "ReadAlias", g_variant_new("(s)", "default"), "(o)", &answered);
  // An error reply gives `none` and silence gives `noAnswer`, so a slow service is not mistaken
  // for a missing one.
  if (!alias)
    return {answered ? Presence::none : Presence::noAnswer};
  BusProbe probe;
  const char* path = nullptr;
  // The & borrows the path from `alias`, which is therefore released only after the last use of
  // `path`.
  g_variant_get(alias, "(&o)", &path);
  if (path && std::string(path) != "/") {
    probe.presence = Presence::running;
    // When the lock state is not asked for or does not come back, `unlocked` stays false: a
    // collection in doubt counts as locked.
    GVariant* locked =
        askUnlocked
            ? callBus(context, timeout, bus, "org.freedesktop.secrets", path,
                      "org.freedesktop.DBus.Properties", "Get",
                      g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), "(v)")
            : nullptr;
    if (locked) {
      GVariant* value = nullptr;
      g_variant_get(locked, "(v)", &value);
      // The type is checked first because g_variant_get_boolean demands a boolean. Locked = false
      // gives unlocked = true.
      probe.unlocked = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                       !g_variant_get_boolean(value);
      if (value)
        g_variant_unref(value);
      g_variant_unref(locked);
    }
  }
  g_variant_unref(alias);
  return probe;
}

// Whether the bus starts a Secret Service at its first call (an installed gnome-keyring's
// activation file) and, when it does, starting it now: false when it is not installed there or
// failed to start; `late` when the start did not end within `timeout`.
bool startActivatable(GMainContext* context, Duration timeout, GDBusConnection* bus, bool& late) {
  late = false;
  GVariant* names = callBus(context, timeout, bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "ListActivatableNames", nullptr, "(as)");
  if (!names)
    return false;
  bool listed = false;
  GVariantIter* iter = nullptr;
  const char* name = nullptr;
  g_variant_get(names, "(as)", &iter);
  // `name` points into the array, so it is compared while `names` is still held; testing `listed`
  // first ends the loop at the match.
  while (!listed && g_variant_iter_next(iter, "&s", &name))
    listed = std::string(name) == "org.freedesktop.secrets";
  g_variant_iter_free(iter);
  g_variant_unref(names);
  if (!listed)
    return false;
  bool answered = false;
  // Starting a service takes longer than a query, so a short limit is raised: the 2 s default of
  // presence() becomes 5 s, while 8 s would stay 8 s.
  GVariant* started = callBus(
      context, std::max(timeout, SecretServiceStore::activationTimeout), bus,
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "StartServiceByName",
      g_variant_new("(su)", "org.freedesktop.secrets", 0u), "(u)", &answered);
  // Separates refusal from silence: an error reply sets `answered` and leaves `late` false, no
  // reply at all makes it true.
  late = !started && !answered;
  if (!started)
    return false;
  g_variant_unref(started);
  Log::line("Keychain", "the Secret Service was not running; the session bus started it");
  return true;
}

// `timeout` bounds each bus call on its own, so a whole probe can take several times as long.
BusProbe probeBus(Duration timeout, bool askUnlocked) {
  using Presence = SecretServiceStore::Presence;
  if (!sessionBusAddressKnown())
    return {};
  GMainContext* context = g_main_context_new();
  BusProbe probe = withContext(context, [&]() -> BusProbe {
    GAsyncResult* result = BoundedCall::run(context, timeout, [](GCancellable* c, auto cb, auto d) {
      g_bus_get(G_BUS_TYPE_SESSION, c, cb, d);
    });
    if (!result)
      return {Presence::noAnswer};
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    g_object_unref(result);
    if (!bus)
      return {}; // nothing listens at the bus's address
    // Stays `noAnswer` when NameHasOwner brings no reply, since nothing is then known about the
    // service.
    BusProbe found{Presence::noAnswer};
    if (GVariant* owned = callBus(context, timeout, bus, "org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                                  g_variant_new("(s)", "org.freedesktop.secrets"), "(b)")) {
      gboolean hasOwner = FALSE;
      g_variant_get(owned, "(b)", &hasOwner);
      g_variant_unref(owned);
      bool late = false;
      // A start is tried only when nobody owns the name. A service that is up, by either way, must
      // still show a default collection.
      if (hasOwner || startActivatable(context, timeout, bus, late))
        found = probeDefaultCollection(context, timeout, bus, askUnlocked);
      else
        found = BusProbe{late ? Presence::noAnswer : Presence::none};
    }
    g_object_unref(bus);
    return found;
  });
  g_main_context_unref(context);
  return probe;
}

} // namespace

// Skips the question about the lock, because a locked collection still counts as `running`.
SecretServiceStore::Presence SecretServiceStore::presence(Duration timeout) {
  return probeBus(timeout, false).presence;
}

// False covers no service, no answer and a locked collection alike; presence() tells these cases
// apart.
bool SecretServiceStore::isAvailable(Duration timeout) {
  return probeBus(timeout, true).unlocked;
}

bool SecretServiceStore::store(SecretLocation location, const std::string& service,
                               const std::string& account, std::string_view secret) {
  if (!usableName(service) || !usableName(account))
    return false;
  std::lock_guard lock(impl_->mutex);
  return withContext(impl_->context, [&] {
    if (!impl_->open())
      return false;
    // Looked up again at each store, as the collection can be locked between two calls and writing
    // to a locked one could prompt.
    auto collection = impl_->unlockedDefaultCollection();
    if (!collection)
      return false;
    Attributes attributes(service, account);
    // Only for display in keyring managers; look-ups go by schema and attributes.
    std::string label = service + " (" + account + ")";
    // The length is passed because a string_view need not end in NUL and the secret may contain
    // one.
    SecretValue* value =
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    // One CreateItem with replace: the service swaps the secret of a matching item in place,
    // so there is never a moment without a value.
    GAsyncResult* result = impl_->run([&](GCancellable* c, auto cb, auto d) {
      secret_service_store(impl_->service, schemaFor(location), attributes.table,
                           collection->c_str(), label.c_str(), value, c, cb, d);
    });
    // Released before the result is checked, so that the time-out path does not leak it.
    secret_value_unref(value);
    if (!result)
      return false;
    GError* error = nullptr;
    bool ok = secret_service_store_finish(impl_->service, result, &error);
    g_object_unref(result);
    logError("could not store a secret", error);
    return ok;
  });
}

SecretRead SecretServiceStore::find(SecretLocation location, const std::string& service,
                                    const std::string& account) {
  if (!usableName(service) || !usableName(account))
    return SecretRead::absent(); // no item can have such a name
  std::lock_guard lock(impl_->mutex);
  return withContext(impl_->context, [&]() -> SecretRead {
    if (!impl_->open())
      return SecretRead::unreadable();
    auto items = impl_->search(location, service, account);
    if (!items)
      return SecretRead::unreadable();
    // Only a search that found no item at all in an unlocked collection says the secret is
    // absent: a collection loaded locked from disk lists none of its items.
    SecretRead read = SecretRead::unreadable();
    // An empty list is a null pointer, so this return has nothing to free.
    if (!*items)
      return impl_->unlockedDefaultCollection(true) ? SecretRead::absent()
                                                    : SecretRead::unreadable();
    // Takes the first match whose secret was loaded. When all matches are locked, `read` keeps its
    // initial `unreadable`: the secret exists but cannot be had now.
    for (GList* l = *items; l && read.status != SecretRead::Status::found; l = l->next) {
      SecretValue* value = secret_item_get_secret(static_cast<SecretItem*>(l->data));
      if (!value)
        continue; // locked: left alone rather than prompting
      gsize length = 0;
      const gchar* data = secret_value_get(value, &length);
      // Copied by length, which keeps NUL bytes inside the secret; a value without data is still
      // found, as an empty string.
      read = SecretRead::found(std::string(data ? data : "", data ? length : 0));
      secret_value_unref(value);
    }
    g_list_free_full(*items, g_object_unref);
    return read;
  });
}

bool SecretServiceStore::erase(SecretLocation location, const std::string& service,
                               const std::string& account) {
  if (!usableName(service) || !usableName(account))
    return false;
  std::lock_guard lock(impl_->mutex);
  return withContext(impl_->context, [&] {
    if (!impl_->open())
      return false;
    auto items = impl_->search(location, service, account);
    if (!items)
      return false;
    bool ok = true;
    // One failure does not end the loop. With three matches and the second locked, the first and
    // third are still deleted and the result is false.
    for (GList* l = *items; l; l = l->next) {
      auto* item = static_cast<SecretItem*>(l->data);
      if (secret_item_get_locked(item)) {
        ok = false; // deleting it could prompt
        continue;
      }
      GAsyncResult* result =
          impl_->run([&](GCancellable* c, auto cb, auto d) { secret_item_delete(item, c, cb, d); });
      if (!result) {
        ok = false;
        continue;
      }
      GError* error = nullptr;
      // The finish call stands before `ok`, since && would otherwise skip it after an earlier
      // failure and lose its outcome and error.
      ok = secret_item_delete_finish(item, result, &error) && ok;
      g_object_unref(result);
      logError("could not delete a secret", error);
    }
    g_list_free_full(*items, g_object_unref);
    return ok;
  });
}

} // namespace orv
