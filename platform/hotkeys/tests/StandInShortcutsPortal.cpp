/*
 * Plays the desktop portal's GlobalShortcuts, and if the options say so its host Registry, on the
 * bus whose address the test gives. A thread of its own runs a GLib main loop that works the
 * connection; calls arrive there in Impl::method, which records them, updates the maps and sends a
 * reply followed by a Response signal. The test's thread reads the maps under the mutex and hands
 * whatever must go out on the bus to that loop through invoke. The constructor returns once the
 * portal's name is owned or its wait has run out.
 */
#include "StandInShortcutsPortal.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace orv::testing {
namespace {

constexpr const char* standInPath = "/org/freedesktop/portal/desktop";

// GDBus checks each incoming call against these signatures before it reaches Impl::method, which
// therefore unpacks the arguments without checking their types. Changing an argument here means
// changing the unpacking there.
const char* shortcutsXml = R"xml(<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="BindShortcuts"><arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/>
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="ListShortcuts"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/></method>
    <signal name="Activated"><arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/></signal>
    <signal name="Deactivated"><arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/></signal>
    <signal name="ShortcutsChanged"><arg type="o"/><arg type="a(sa{sv})"/></signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)xml";

const char* registryXml = R"xml(<node>
  <interface name="org.freedesktop.host.portal.Registry">
    <method name="Register"><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/></method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)xml";

// Exported once for each session, at the session's own path, so that Close tells by its path which
// session is meant.
const char* sessionXml = R"xml(<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
    <signal name="Closed"><arg type="a{sv}"/></signal>
  </interface>
</node>)xml";

// The form a bus name takes inside request and session paths: the leading colon goes and dots
// become underscores, so :1.42 gives 1_42.
std::string senderPart(const char* sender) {
  std::string s = sender[0] == ':' ? sender + 1 : sender;
  for (char& c : s)
    if (c == '.')
      c = '_';
  return s;
}

// The lookup only borrows the text from the options, and the returned string is a copy, so it may
// outlive them. A missing key, or a value that is not a string, gives the fallback.
std::string optionString(GVariant* options, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) && value ? value : "";
}

// "CTRL+ALT+D" as GNOME describes it: "Ctrl+Alt+D".
std::string describe(const std::string& trigger) {
  std::string out, part;
  // Ends one part of the trigger: CTRL becomes Ctrl, while a part not in the table, such as D, is
  // kept as it is. The plus sign goes before every part but the first.
  auto flush = [&] {
    static const std::map<std::string, std::string> names{
        {"CTRL", "Ctrl"}, {"ALT", "Alt"}, {"SHIFT", "Shift"}, {"LOGO", "Super"}};
    auto it = names.find(part);
    out += (out.empty() ? "" : "+") + (it != names.end() ? it->second : part);
    part.clear();
  };
  for (char c : trigger) {
    if (c == '+')
      flush();
    else
      part += c;
  }
  // The last part has no plus sign after it to flush it. An empty trigger has no parts and stays
  // empty.
  if (!part.empty())
    flush();
  return out;
}

} // namespace

// The bus and the objects list are touched on the portal's thread alone and need no lock. The
// mutex guards what both threads use: owned, the call record, the maps, and the bind answer in the
// options.
struct StandInShortcutsPortal::Impl {
  Options options;
  std::string address;
  std::thread thread;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  GDBusConnection* bus = nullptr;
  std::vector<guint> objects;
  mutable std::mutex mutex;
  bool owned = false;
  std::vector<std::string> calls;
  std::map<std::string, std::string> appIdOf;                      // sender → registered id
  std::set<std::string> sendersThatCalled;                         // any call but Register
  std::map<std::string, std::string> sessions;                     // session path → app id
  std::map<std::string, std::map<std::string, std::string>> store; // app id → id → trigger

  void run();
  void invoke(std::function<void()> step);
  void respond(const std::string& requestPath, const char* sender, guint32 code, GVariant* results);
  GVariant* listFor(const std::string& appId);
  void method(GDBusMethodInvocation* invocation, const char* sender, const char* path,
              const char* iface, const char* name, GVariant* params);
  void signalAll(const char* name, const std::string& id);
};

void StandInShortcutsPortal::Impl::run() {
  // GDBus delivers calls to the main context that was the thread's default when an object was
  // registered. Without this push they would go to the default context, which this thread does not
  // run.
  g_main_context_push_thread_default(context);
  bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (bus) {
    // Losing the bus must not take the test process down with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    // Both portal interfaces share this table. Their one property, version, reads as 1, so the
    // getter need not look at which was asked for.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const char* sender, const char* path, const char* iface,
           const char* name, GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
          static_cast<Impl*>(data)->method(invocation, sender, path, iface, name, params);
        },
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GError**,
           gpointer) -> GVariant* { return g_variant_new_uint32(1); },
        nullptr,
        {}};
    auto add = [&](const char* xml, const char* iface) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
      GDBusInterfaceInfo* i = g_dbus_node_info_lookup_interface(info, iface);
      objects.push_back(
          g_dbus_connection_register_object(bus, standInPath, i, &vtable, this, nullptr, nullptr));
      // The registration holds its own reference to the interface description, so the parsed node
      // can go.
      g_dbus_node_info_unref(info);
    };
    if (options.globalShortcuts)
      add(shortcutsXml, "org.freedesktop.portal.GlobalShortcuts");
    if (options.hostRegistry)
      add(registryXml, "org.freedesktop.host.portal.Registry");
    // The name is asked for only after the objects are registered: a client that sees it appear
    // finds the interfaces already there.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) {
      guint32 result = 0;
      g_variant_get(reply, "(u)", &result);
      g_variant_unref(reply);
      std::lock_guard lock(mutex);
      owned = result == 1;
    }
  }
  // The loop runs even when the connection failed, since the destructor ends this thread by a step
  // queued to it.
  g_main_loop_run(loop);
  if (bus) {
    for (guint id : objects)
      g_dbus_connection_unregister_object(bus, id);
    // After vanish the connection is already closed and only the reference is left to drop.
    if (!g_dbus_connection_is_closed(bus))
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    bus = nullptr;
  }
  // Works off what is still ready in the context, without blocking, while it is still this
  // thread's default.
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_pop_thread_default(context);
}

// Queues a step for the portal's thread and returns without waiting for it, when called from
// another thread. GLib's callback takes only a pointer, so the step moves to the heap, and the
// destroy function frees it once its source is gone.
void StandInShortcutsPortal::Impl::invoke(std::function<void()> step) {
  auto* copy = new std::function<void()>(std::move(step));
  g_main_context_invoke_full(
      context, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      copy, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Goes to the caller alone, at its request's path. It takes over the floating results, so the
// caller of this method must not unref them.
void StandInShortcutsPortal::Impl::respond(const std::string& requestPath, const char* sender,
                                           guint32 code, GVariant* results) {
  g_dbus_connection_emit_signal(bus, sender, requestPath.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(u@a{sv})", code, results), nullptr);
}

// The caller holds the mutex, which is not recursive, so this method must not lock it. Looking up
// an app id that has no entry adds an empty one. The returned list is floating and is taken over
// by the message or dictionary it is put into.
GVariant* StandInShortcutsPortal::Impl::listFor(const std::string& appId) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
  for (const auto& [id, trigger] : store[appId]) {
    GVariantBuilder fields;
    g_variant_builder_init(&fields, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&fields, "{sv}", "description", g_variant_new_string(id.c_str()));
    g_variant_builder_add(&fields, "{sv}", "trigger_description",
                          g_variant_new_string(trigger.c_str()));
    g_variant_builder_add(&list, "(s@a{sv})", id.c_str(), g_variant_builder_end(&fields));
  }
  return g_variant_builder_end(&list);
}

// Runs on the portal's thread for the portal's objects and the sessions alike. Each branch changes
// the shared state under the lock and releases it before answering on the bus.
void StandInShortcutsPortal::Impl::method(GDBusMethodInvocation* invocation, const char* sender,
                                          const char* path, const char* iface, const char* name,
                                          GVariant* params) {
  std::string method = name;
  std::unique_lock lock(mutex);
  if (method == "Register") {
    const char* appId = nullptr;
    g_variant_get(params, "(&sa{sv})", &appId, nullptr);
    calls.push_back("Register " + std::string(appId));
    // An app id can be set once, and only before the connection's first shortcuts call:
    // CreateSession followed by Register is refused, and so is a second Register. The refused call
    // has been recorded all the same.
    if (sendersThatCalled.count(sender) || appIdOf.count(sender)) {
      lock.unlock();
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.portal.Error.Failed",
          "Connection already associated with an application ID");
      return;
    }
    appIdOf[sender] = appId;
    lock.unlock();
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (method == "Close") {
    calls.push_back("Close");
    // Only the session goes. What the app has bound stays in the store, so a later session under
    // the same app id can list it again.
    sessions.erase(path);
    lock.unlock();
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  calls.push_back(method);
  sendersThatCalled.insert(sender);
  // Asks with count first because indexing would add an entry, which Register would take for an
  // earlier registration.
  std::string appId = appIdOf.count(sender) ? appIdOf[sender] : "";
  // The options are the last argument of all three remaining calls, whatever comes before them.
  // This is a new reference, which each branch drops.
  GVariant* options = g_variant_get_child_value(params, g_variant_n_children(params) - 1);
  std::string token = optionString(options, "handle_token");
  // Sender :1.42 with token t1 gives the path ending in /request/1_42/t1. The client can work it
  // out beforehand and listen there before it calls, so it does not miss the Response.
  std::string request = std::string(standInPath) + "/request/" + senderPart(sender) + "/" + token;
  // Replying gives the invocation away, and the sender's text may go with it, so the Response
  // needs a copy.
  std::string answerSender = sender;
  if (method == "CreateSession") {
    std::string session = std::string(standInPath) + "/session/" + senderPart(sender) + "/" +
                          optionString(options, "session_handle_token");
    sessions[session] = appId;
    g_variant_unref(options);
    lock.unlock();
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(sessionXml, nullptr);
    static const GDBusInterfaceVTable sessionTable = {
        [](GDBusConnection*, const char* sender, const char* path, const char* iface,
           const char* name, GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
          static_cast<Impl*>(data)->method(invocation, sender, path, iface, name, params);
        },
        nullptr,
        nullptr,
        {}};
    // The session is exported before the client is told its path, so a Close sent right after the
    // answer finds it.
    objects.push_back(g_dbus_connection_register_object(
        bus, session.c_str(),
        g_dbus_node_info_lookup_interface(info, "org.freedesktop.portal.Session"), &sessionTable,
        this, nullptr, nullptr));
    g_dbus_node_info_unref(info);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&results, "{sv}", "session_handle",
                          g_variant_new_string(session.c_str()));
    respond(request, answerSender.c_str(), 0, g_variant_builder_end(&results));
    return;
  }
  if (method == "ListShortcuts") {
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    // Listed by app id and not by session: shortcuts bound in an earlier session of the same app
    // are included.
    g_variant_builder_add(&results, "{sv}", "shortcuts", listFor(appId));
    g_variant_unref(options);
    lock.unlock();
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    respond(request, answerSender.c_str(), 0, g_variant_builder_end(&results));
    return;
  }
  // BindShortcuts: the user's answer to the desktop's dialog.
  g_variant_unref(options);
  guint32 code = 0;
  // The local options from the call hide the member of the same name, hence the explicit this.
  if (this->options.bindAnswer == BindAnswer::refuse) {
    code = 1;
  } else {
    GVariant* asked = g_variant_get_child_value(params, 1);
    GVariantIter iter;
    g_variant_iter_init(&iter, asked);
    const char* id = nullptr;
    GVariant* fields = nullptr;
    // The id is borrowed from the list, while the fields are a new reference on each round and
    // must be released.
    while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &fields)) {
      std::string trigger = describe(optionString(fields, "preferred_trigger"));
      // The shortcut left out is still stored, with an empty trigger, so the client finds it in
      // the list but without keys.
      if (this->options.bindAnswer == BindAnswer::bindAllBut && this->options.leftUnbound == id)
        trigger.clear();
      store[appId][id] = trigger;
      g_variant_unref(fields);
    }
    g_variant_unref(asked);
  }
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
  // A refusal carries code 1 and an empty dictionary; the store is left as it was.
  if (code == 0)
    g_variant_builder_add(&results, "{sv}", "shortcuts", listFor(appId));
  lock.unlock();
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
  respond(request, answerSender.c_str(), code, g_variant_builder_end(&results));
}

// Sends the signal once for each open session, without checking that the id is bound. It goes to
// no particular receiver, so clients tell theirs by the session path. The paths are copied first
// so that the lock is not held while emitting.
void StandInShortcutsPortal::Impl::signalAll(const char* name, const std::string& id) {
  std::vector<std::string> open;
  {
    std::lock_guard lock(mutex);
    for (const auto& [session, appId] : sessions)
      open.push_back(session);
  }
  for (const auto& session : open)
    g_dbus_connection_emit_signal(
        bus, nullptr, standInPath, "org.freedesktop.portal.GlobalShortcuts", name,
        g_variant_new("(ost@a{sv})", session.c_str(), id.c_str(), guint64(0),
                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
        nullptr);
}

StandInShortcutsPortal::StandInShortcutsPortal(const std::string& busAddress, Options options)
    : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  impl_->address = busAddress;
  impl_->context = g_main_context_new();
  impl_->loop = g_main_loop_new(impl_->context, FALSE);
  // The context and the loop exist before the thread starts, since run uses both at once. The
  // thread's copy of the pointer keeps Impl alive until run returns.
  impl_->thread = std::thread([impl = impl_] { impl->run(); });
  waitFor([this] { return ready(); }, std::chrono::seconds(20));
}

StandInShortcutsPortal::~StandInShortcutsPortal() {
  // Quitting is queued as a step because a quit that came before the loop started running would be
  // lost. The loop and context are released only after the join, when nothing uses them any more.
  impl_->invoke([impl = impl_.get()] { g_main_loop_quit(impl->loop); });
  impl_->thread.join();
  g_main_loop_unref(impl_->loop);
  g_main_context_unref(impl_->context);
}

// False until the bus has granted the name, and false again after vanish.
bool StandInShortcutsPortal::ready() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->owned;
}

std::vector<std::string> StandInShortcutsPortal::calls() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->calls;
}

// One entry for each open session, so an app with two sessions appears twice.
std::vector<std::string> StandInShortcutsPortal::sessionAppIds() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> ids;
  for (const auto& [session, appId] : impl_->sessions)
    ids.push_back(appId);
  return ids;
}

// Flattens the store over all apps. If two apps bound the same id, the one whose app id sorts last
// wins.
std::map<std::string, std::string> StandInShortcutsPortal::bindings() const {
  std::lock_guard lock(impl_->mutex);
  std::map<std::string, std::string> all;
  for (const auto& [appId, bound] : impl_->store)
    for (const auto& [id, trigger] : bound)
      all[id] = trigger;
  return all;
}

// Counts from the next BindShortcuts on; shortcuts already stored keep their triggers. The id left
// unbound matters only with bindAllBut.
void StandInShortcutsPortal::setBindAnswer(BindAnswer answer, const std::string& leftUnbound) {
  std::lock_guard lock(impl_->mutex);
  impl_->options.bindAnswer = answer;
  impl_->options.leftUnbound = leftUnbound;
}

// Returns before the signal is sent, so a test has to wait for its effect. The id is captured by
// value because the caller's string may be gone by the time the step runs.
void StandInShortcutsPortal::activate(const std::string& id) {
  impl_->invoke([impl = impl_.get(), id] { impl->signalAll("Activated", id); });
}

void StandInShortcutsPortal::deactivate(const std::string& id) {
  impl_->invoke([impl = impl_.get(), id] { impl->signalAll("Deactivated", id); });
}

// Stores the trigger as given, without passing it through describe, so it should already read like
// Ctrl+Alt+D. It is set for every app in the store, and each open session is then sent its app's
// full list, not just the change.
void StandInShortcutsPortal::rebind(const std::string& id, const std::string& trigger) {
  impl_->invoke([impl = impl_.get(), id, trigger] {
    std::vector<std::pair<std::string, std::string>> open;
    {
      std::lock_guard lock(impl->mutex);
      for (auto& [appId, bound] : impl->store)
        bound[id] = trigger;
      for (const auto& [session, appId] : impl->sessions)
        open.emplace_back(session, appId);
    }
    for (const auto& [session, appId] : open) {
      GVariant* list;
      {
        std::lock_guard lock(impl->mutex);
        list = impl->listFor(appId);
      }
      g_dbus_connection_emit_signal(impl->bus, nullptr, standInPath,
                                    "org.freedesktop.portal.GlobalShortcuts", "ShortcutsChanged",
                                    g_variant_new("(o@a(sa{sv}))", session.c_str(), list), nullptr);
    }
  });
}

// Closing the connection makes the bus drop the portal's name, which is how clients see it go. The
// flag is cleared only afterwards, so once ready is false the connection is closed.
void StandInShortcutsPortal::vanish() {
  impl_->invoke([impl = impl_.get()] {
    g_dbus_connection_close_sync(impl->bus, nullptr, nullptr);
    std::lock_guard lock(impl->mutex);
    impl->owned = false;
  });
  waitFor([this] { return !ready(); });
}

// Polls on the calling thread, which must not hold the mutex if the condition takes it, as ready
// does. The condition is tried before the deadline is looked at, so one that already holds
// succeeds even with no time to wait.
bool StandInShortcutsPortal::waitFor(const std::function<bool()>& done,
                                     std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

} // namespace orv::testing
