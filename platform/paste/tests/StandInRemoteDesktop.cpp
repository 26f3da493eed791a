/*
 * Plays the desktop portal on a test's bus: a private thread connects, claims the portal's name
 * and runs a GLib loop that serves the calls. GDBus passes them through one vtable to Impl::call,
 * which replies with a request path and sends the outcome as a Response signal from a later turn
 * of the loop. Start decides by what SelectDevices stored in the session. The log, sessions,
 * tokens and open requests sit behind one mutex, because the test's thread reads or clears some of
 * them while the loop's thread works.
 */
#include "platform/paste/tests/StandInRemoteDesktop.h"

#include <gio/gio.h>

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace orv::testing {
namespace {

constexpr const char* kStandInPath = "/org/freedesktop/portal/desktop";

// GDBus checks incoming arguments against these signatures before the handler runs, so the
// g_variant_get formats in Impl::call must change together with this text.
const char* kStandInXml = R"(<node>
  <interface name="org.freedesktop.portal.RemoteDesktop">
    <method name="CreateSession"><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/></method>
    <method name="SelectDevices"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/></method>
    <method name="Start"><arg type="o" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="NotifyKeyboardKeycode"><arg type="o" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="in"/></method>
    <property name="AvailableDeviceTypes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Request"><method name="Close"/></interface>
  <interface name="org.freedesktop.portal.Session"><method name="Close"/>
    <signal name="Closed"><arg type="a{sv}"/></signal></interface>
</node>)";

// Turns a unique bus name into an object path element, where neither a colon nor a dot is allowed:
// ":1.42" becomes "1_42".
std::string senderPart(const char* sender) {
  std::string s = sender[0] == ':' ? sender + 1 : sender;
  for (char& c : s)
    if (c == '.')
      c = '_';
  return s;
}

// "&s" borrows the text from `options`; the returned string is a copy, so callers may unref the
// variant afterwards. A missing key or a value of another type gives "".
std::string optionString(GVariant* options, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) && value ? value : "";
}

} // namespace

struct StandInRemoteDesktop::Impl {
  Options options;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  GDBusConnection* bus = nullptr;
  GDBusNodeInfo* info = nullptr;
  std::thread thread;
  // Written on the loop's thread before the constructor's wait ends and not changed later, which
  // is why ready() takes no lock.
  bool owned = false;

  // Guards the members below it. It is not recursive: note() and grantResults() lock it
  // themselves, so call them without holding it.
  mutable std::mutex mutex;
  std::vector<std::string> calls;
  int dialogs = 0;
  int counter = 0;
  std::set<std::string> tokens; // restore tokens given and not yet used
  struct Session {
    std::string token;    // the restore token SelectDevices brought
    bool persist = false; // persist_mode 2
    // GDBus registration id of the session's object, needed to unregister it; 0 until registerAt
    // has run.
    guint object = 0;
  };
  std::map<std::string, Session> sessions;
  std::map<std::string, guint> requests; // open Start requests, by path

  void note(std::string line) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(line));
  }
  // The path follows from the sender and its handle_token, so a client can subscribe to Response
  // before it calls: ":1.42" with token "t1" gives ".../request/1_42/t1".
  std::string requestPath(const char* sender, GVariant* options) {
    const std::string token = optionString(options, "handle_token");
    return std::string(kStandInPath) + "/request/" + senderPart(sender) + "/" + token;
  }
  void respond(const std::string& path, guint32 code, GVariant* results) {
    g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), "org.freedesktop.portal.Request",
                                  "Response", g_variant_new("(u@a{sv})", code, results), nullptr);
  }
  // Answers after the method's own reply, as the portal does.
  void respondLater(const std::string& path, guint32 code, GVariant* results) {
    // `results` arrives floating. Sinking it gives the job a reference that lasts until the idle
    // callback has emitted the signal and unrefs it.
    g_variant_ref_sink(results);
    auto* job = new std::tuple<Impl*, std::string, guint32, GVariant*>(this, path, code, results);
    GSource* idle = g_idle_source_new();
    g_source_set_callback(
        idle,
        [](gpointer data) -> gboolean {
          auto* j = static_cast<std::tuple<Impl*, std::string, guint32, GVariant*>*>(data);
          std::get<0>(*j)->respond(std::get<1>(*j), std::get<2>(*j), std::get<3>(*j));
          g_variant_unref(std::get<3>(*j));
          delete j;
          return G_SOURCE_REMOVE;
        },
        job, nullptr);
    g_source_attach(idle, context);
    g_source_unref(idle);
  }
  // Builds the answer to a granted Start: the keyboard alone, plus a fresh restore token when the
  // session asked to persist and the version is at least 2. Tokens count up as "restore-1",
  // "restore-2", so a test can predict them.
  GVariant* grantResults(const Session& session) {
    GVariantDict d;
    g_variant_dict_init(&d, nullptr);
    g_variant_dict_insert(&d, "devices", "u", 1u);
    if (session.persist && options.version >= 2) {
      std::lock_guard lock(mutex);
      const std::string token = "restore-" + std::to_string(++counter);
      tokens.insert(token);
      g_variant_dict_insert(&d, "restore_token", "s", token.c_str());
    }
    return g_variant_dict_end(&d);
  }
  guint registerAt(const std::string& path, const char* interface);
  void call(const char* sender, const char* path, const char* interface, const char* method,
            GVariant* params, GDBusMethodInvocation* invocation);
};

namespace {

void standInCall(GDBusConnection*, const char* sender, const char* path, const char* interface,
                 const char* method, GVariant* params, GDBusMethodInvocation* invocation,
                 gpointer data) {
  static_cast<StandInRemoteDesktop::Impl*>(data)->call(sender, path, interface, method, params,
                                                       invocation);
}

// The XML declares two properties, so a name other than "version" here is AvailableDeviceTypes,
// answered with 3.
GVariant* standInProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                          GError**, gpointer data) {
  auto* impl = static_cast<StandInRemoteDesktop::Impl*>(data);
  if (std::string(name) == "version")
    return g_variant_new_uint32(impl->options.version);
  return g_variant_new_uint32(1 | 2); // keyboard, pointer
}

const GDBusInterfaceVTable kStandInVtable{standInCall, standInProperty, nullptr, {}};

} // namespace

// GDBus delivers an object's calls in the context that is thread-default where it was registered,
// so this must run on the loop's thread. Returns the id for unregistering, 0 on failure.
guint StandInRemoteDesktop::Impl::registerAt(const std::string& path, const char* interface) {
  return g_dbus_connection_register_object(bus, path.c_str(),
                                           g_dbus_node_info_lookup_interface(info, interface),
                                           &kStandInVtable, this, nullptr, nullptr);
}

// Runs on the loop's thread for the three interfaces alike. The interface is tested first because
// Request and Session both have a method named Close; their `path` is then the key into the
// matching map.
void StandInRemoteDesktop::Impl::call(const char* sender, const char* path, const char* interface,
                                      const char* method, GVariant* params,
                                      GDBusMethodInvocation* invocation) {
  const std::string m = method;
  if (std::string(interface) == "org.freedesktop.portal.Request") {
    // Logged before the lock is taken, since note() locks the same mutex and would deadlock under
    // it.
    note("Close request");
    std::lock_guard lock(mutex);
    if (auto it = requests.find(path); it != requests.end()) {
      g_dbus_connection_unregister_object(bus, it->second);
      requests.erase(it);
    }
    return g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  if (std::string(interface) == "org.freedesktop.portal.Session") {
    note("Close session");
    std::lock_guard lock(mutex);
    if (auto it = sessions.find(path); it != sessions.end()) {
      g_dbus_connection_unregister_object(bus, it->second.object);
      sessions.erase(it);
    }
    return g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  if (m == "CreateSession") {
    GVariant* options = g_variant_get_child_value(params, 0);
    const std::string request = requestPath(sender, options);
    const std::string session = std::string(kStandInPath) + "/session/" + senderPart(sender) + "/" +
                                optionString(options, "session_handle_token");
    g_variant_unref(options);
    note("CreateSession");
    {
      std::lock_guard lock(mutex);
      sessions[session].object = 0;
    }
    const guint object = registerAt(session, "org.freedesktop.portal.Session");
    {
      std::lock_guard lock(mutex);
      sessions[session].object = object;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    GVariantDict d;
    g_variant_dict_init(&d, nullptr);
    g_variant_dict_insert(&d, "session_handle", "s", session.c_str());
    return respondLater(request, 0, g_variant_dict_end(&d));
  }
  if (m == "SelectDevices") {
    const char* session = nullptr;
    GVariant* options = nullptr;
    // "&o" borrows the path from `params`, while "@a{sv}" hands over a reference that has to be
    // released.
    g_variant_get(params, "(&o@a{sv})", &session, &options);
    const std::string request = requestPath(sender, options);
    // Stays 0 when the option is absent. Only 2 leads to a restore token: persist_mode 1 appears
    // in the log as "persist=1" but leaves s.persist false.
    guint32 persist = 0;
    g_variant_lookup(options, "persist_mode", "u", &persist);
    const std::string token = optionString(options, "restore_token");
    g_variant_unref(options);
    note("SelectDevices persist=" + std::to_string(persist) +
         " token=" + (token.empty() ? "-" : token));
    {
      std::lock_guard lock(mutex);
      auto& s = sessions[session];
      s.token = token;
      s.persist = persist == 2;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    return respondLater(request, 0, g_variant_new("a{sv}", nullptr));
  }
  if (m == "Start") {
    const char* session = nullptr;
    const char* parent = nullptr;
    GVariant* options = nullptr;
    g_variant_get(params, "(&o&s@a{sv})", &session, &parent, &options);
    const std::string request = requestPath(sender, options);
    g_variant_unref(options);
    note("Start");
    Session s;
    bool restored = false;
    {
      std::lock_guard lock(mutex);
      // Copied so that the lock can be dropped before grantResults() takes it again.
      s = sessions[session];
      // erase() returns how many entries it removed, so looking up and spending the token are one
      // step. With "restore-1" on hand the first Start gets 1 and is restored; a second one with
      // it gets 0 and falls through to the dialog.
      restored = !s.token.empty() && tokens.erase(s.token) > 0; // a token is good once
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    // A restored session skips the "dialog" entry and the count, and if it persists it gets a new
    // token in place of the spent one.
    if (restored)
      return respondLater(request, 0, grantResults(s));
    note("dialog");
    {
      std::lock_guard lock(mutex);
      ++dialogs;
    }
    // `this->` is needed: the local GVariant* named options hides the member.
    if (this->options.dialog == Dialog::grant)
      return respondLater(request, 0, grantResults(s));
    if (this->options.dialog == Dialog::refuse)
      return respondLater(request, 1, g_variant_new("a{sv}", nullptr));
    // The dialog stays open, so no Response is sent. Registering the request's object lets the
    // caller's Close arrive at the Request branch above, which unregisters it.
    const guint object = registerAt(request, "org.freedesktop.portal.Request");
    std::lock_guard lock(mutex);
    requests[request] = object; // left open until the caller closes it
    return;
  }
  if (m == "NotifyKeyboardKeycode") {
    const char* session = nullptr;
    GVariant* options = nullptr;
    gint32 key = 0;
    guint32 state = 0;
    g_variant_get(params, "(&o@a{sv}iu)", &session, &options, &key, &state);
    g_variant_unref(options);
    bool known = false;
    {
      std::lock_guard lock(mutex);
      known = sessions.count(session) > 0;
    }
    // Keys for a session that was closed or revoked get an error and stay out of the log.
    if (!known)
      return g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.portal.Error.NotAllowed", "No such session");
    note("key " + std::to_string(key) + (state ? " down" : " up"));
    return g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                             method);
}

StandInRemoteDesktop::StandInRemoteDesktop(const std::string& busAddress, Options options)
    : impl_(std::make_shared<Impl>()) {
  Impl& impl = *impl_;
  impl.options = options;
  impl.context = g_main_context_new();
  impl.loop = g_main_loop_new(impl.context, FALSE);
  impl.info = g_dbus_node_info_new_for_xml(kStandInXml, nullptr);
  // `up` lives on the constructor's stack and the thread holds it by reference, so the constructor
  // has to wait for it before returning.
  std::promise<void> up;
  auto started = up.get_future();
  impl.thread = std::thread([&impl, &up, busAddress] {
    // Must come before connecting and registering: GDBus takes the thread-default context of that
    // moment for its callbacks, and this is the one the loop below runs.
    g_main_context_push_thread_default(impl.context);
    impl.bus = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (impl.bus) {
      g_dbus_connection_set_exit_on_close(impl.bus, FALSE);
      // Registered before the name is requested, so a client that sees the name appear finds the
      // object in place.
      impl.registerAt(kStandInPath, "org.freedesktop.portal.RemoteDesktop");
      GVariant* reply = g_dbus_connection_call_sync(
          impl.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (reply) {
        guint32 code = 0;
        g_variant_get(reply, "(u)", &code);
        impl.owned = code == 1;
        g_variant_unref(reply);
      }
    }
    // Set even when connecting or claiming the name failed, or the constructor would wait forever;
    // ready() then returns false.
    up.set_value();
    g_main_loop_run(impl.loop);
    if (impl.bus) {
      g_dbus_connection_close_sync(impl.bus, nullptr, nullptr);
      g_object_unref(impl.bus);
    }
    g_main_context_pop_thread_default(impl.context);
  });
  started.wait();
}

StandInRemoteDesktop::~StandInRemoteDesktop() {
  // Ends g_main_loop_run, after which the thread closes its connection. The join precedes the
  // unrefs because the thread uses the loop and context until its end.
  g_main_loop_quit(impl_->loop);
  impl_->thread.join();
  g_main_loop_unref(impl_->loop);
  g_main_context_unref(impl_->context);
  g_dbus_node_info_unref(impl_->info);
}

bool StandInRemoteDesktop::ready() const {
  return impl_->owned;
}

std::vector<std::string> StandInRemoteDesktop::calls() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->calls;
}

int StandInRemoteDesktop::dialogs() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->dialogs;
}

// Runs the work on the loop's thread, where the sessions are otherwise handled, and blocks until
// it is done.
void StandInRemoteDesktop::revoke() {
  auto impl = impl_;
  std::promise<void> done;
  auto finished = done.get_future();
  g_main_context_invoke(
      impl->context,
      [](gpointer data) -> gboolean {
        auto* pair = static_cast<std::pair<Impl*, std::promise<void>*>*>(data);
        Impl* i = pair->first;
        std::map<std::string, Impl::Session> sessions;
        {
          std::lock_guard lock(i->mutex);
          // Emptied before Closed goes out, so a key sent in answer to the signal is already
          // refused. Clearing the tokens makes the next Start show the dialog again.
          sessions.swap(i->sessions);
          i->tokens.clear();
        }
        for (auto& [path, s] : sessions) {
          g_dbus_connection_emit_signal(
              i->bus, nullptr, path.c_str(), "org.freedesktop.portal.Session", "Closed",
              g_variant_new("(@a{sv})", g_variant_new("a{sv}", nullptr)), nullptr);
          g_dbus_connection_unregister_object(i->bus, s.object);
        }
        // Has the Closed signals written to the bus before revoke() returns.
        g_dbus_connection_flush_sync(i->bus, nullptr, nullptr);
        std::promise<void>* done = pair->second;
        delete pair;
        done->set_value();
        return G_SOURCE_REMOVE;
      },
      new std::pair<Impl*, std::promise<void>*>(impl.get(), &done));
  finished.wait();
}

// Polls on the caller's thread, about every 5 ms. `done` is tested before the deadline, so it runs
// at least once even with a wait of zero.
bool StandInRemoteDesktop::waitFor(const std::function<bool()>& done,
                                   std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

} // namespace orv::testing
