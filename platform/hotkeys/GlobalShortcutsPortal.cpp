/*
 * Talks to the desktop portal's GlobalShortcuts interface over D-Bus, on a thread with a GLib
 * context of its own. run() connects, registers the application, reads the version, subscribes to
 * the signals, opens a session and binds what is missing, then serves signals until stop(). The
 * bus, the session and the handlers are used on that thread only; refresh() and configure() post
 * jobs to it. A non-empty sessionHandle stands for an opened session, and the first failure sets
 * failed, which silences later ones and ends waits for answers.
 */
#include "platform/hotkeys/GlobalShortcutsPortal.h"

#include "base/Log.h"

#include <gio/gio.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

namespace orv {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* registryInterface = "org.freedesktop.host.portal.Registry";

// Whoever receives one from request() owns results and must unref it, whatever the code says.
struct PortalAnswer {
  uint32_t code = 2; // 0 done, 1 cancelled by the user, 2 other
  GVariant* results = nullptr;
};

// Frees the error, so anything that depends on its kind must be asked before this call.
std::string errorText(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error)
    g_error_free(error);
  return text;
}

// Something answered, but it does not know the call. Invalid arguments count too, so
// registerHostApp() passes over such a reply without logging it.
bool isMissingInterface(GError* error) {
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
}

// Nobody owns the name and the bus could not start an owner. readVersion() tells a missing portal
// from one without global shortcuts by this.
bool isMissingService(GError* error) {
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_EXEC_FAILED) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_CHILD_EXITED);
}

// a(sa{sv}) of the shortcuts asked for.
GVariant* shortcutsVariant(const std::vector<PortalShortcut>& shortcuts) {
  // The result is a floating reference; the g_variant_new or builder call it is passed to takes it
  // over, so callers do not unref it.
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
  for (const auto& s : shortcuts) {
    GVariantBuilder fields;
    g_variant_builder_init(&fields, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&fields, "{sv}", "description",
                          g_variant_new_string(s.description.c_str()));
    // Left out rather than sent empty, so the desktop gets no preference at all.
    if (!s.preferredTrigger.empty())
      g_variant_builder_add(&fields, "{sv}", "preferred_trigger",
                            g_variant_new_string(s.preferredTrigger.c_str()));
    g_variant_builder_add(&list, "(s@a{sv})", s.id.c_str(), g_variant_builder_end(&fields));
  }
  return g_variant_builder_end(&list);
}

// The bound triggers of an a(sa{sv}), by id.
std::vector<std::pair<std::string, std::string>> boundTriggers(GVariant* shortcuts) {
  std::vector<std::pair<std::string, std::string>> out;
  // Null or another type gives an empty list, which lets callers pass a lookup's result unchecked.
  if (!shortcuts || !g_variant_is_of_type(shortcuts, G_VARIANT_TYPE("a(sa{sv})")))
    return out;
  GVariantIter iter;
  g_variant_iter_init(&iter, shortcuts);
  const char* id = nullptr;
  GVariant* fields = nullptr;
  // The id is borrowed from the list, but fields is a new reference in each round and must be
  // released before the next.
  while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &fields)) {
    const char* trigger = nullptr;
    std::string text;
    if (g_variant_lookup(fields, "trigger_description", "&s", &trigger) && trigger)
      text = trigger;
    // A shortcut without a trigger is kept with an empty text: the desktop knows it, and
    // listAndBind() must not bind it again.
    out.emplace_back(id, text);
    g_variant_unref(fields);
  }
  return out;
}

// Builds the object path the portal derives from caller and token. For ":1.42", "orvindle7_1" and
// "request" the colon goes, the dot becomes an underscore, and the result is
// /org/freedesktop/portal/desktop/request/1_42/orvindle7_1.
std::string tokenPath(const std::string& uniqueName, const std::string& token, const char* kind) {
  std::string sender = uniqueName.substr(uniqueName.rfind(':') == 0 ? 1 : 0);
  for (char& c : sender)
    if (c == '.')
      c = '_';
  return std::string(portalPath) + "/" + kind + "/" + sender + "/" + token;
}

} // namespace

// Shared by the owner, the running thread and each posted job, so it lives until the last of them
// is done with it. While the thread runs, other threads touch only the atomics, the lock and the
// context and loop, which start() creates and stop() releases after the join.
struct GlobalShortcutsPortal::Impl {
  Options options;
  Handlers handlers;
  std::vector<PortalShortcut> shortcuts;
  std::thread thread;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  GDBusConnection* bus = nullptr;
  std::string sessionHandle;
  std::vector<guint> subscriptions;
  guint nameWatch = 0;
  std::atomic<bool> stopping{false};
  std::atomic<unsigned> version{0};
  // Set once by fail() and also read by request(), so a portal that goes away ends a wait for its
  // answer.
  bool failed = false;
  // Numbers the requests so that no two share a path: process 7 uses orvindle7_1, then
  // orvindle7_2.
  unsigned requestCount = 0;
  std::mutex startLock;

  void run();
  bool connect();
  void registerHostApp();
  bool readVersion();
  void subscribe();
  bool createSession();
  void listAndBind();
  void listShortcuts();
  void configure();
  void closeSession();
  void teardown();
  // Runs `call` on the portal's thread if a session is open by then; `impl` is kept until it
  // has run.
  static void whileSessionOpen(const std::shared_ptr<Impl>& impl, void (Impl::*call)());

  std::optional<PortalAnswer> request(const char* method, GVariant* parameters,
                                      std::chrono::milliseconds wait, std::string* callError);
  std::string nextToken();
  void fail(ShortcutsPortalError error, const std::string& detail);
  void report(const std::vector<std::pair<std::string, std::string>>& bound);

  static void onSignal(GDBusConnection*, const char*, const char* path, const char*,
                       const char* name, GVariant* parameters, gpointer data);
  static void onVanished(GDBusConnection*, const char*, gpointer data);
};

GlobalShortcutsPortal::GlobalShortcutsPortal(Options options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() {
  stop();
}

void GlobalShortcutsPortal::start(std::vector<PortalShortcut> shortcuts, Handlers handlers) {
  // Keeps start() and stop() from overlapping. A start while a thread is already there changes
  // nothing, and its arguments are dropped.
  std::lock_guard lock(impl_->startLock);
  if (impl_->thread.joinable())
    return;
  impl_->shortcuts = std::move(shortcuts);
  impl_->handlers = std::move(handlers);
  impl_->context = g_main_context_new();
  impl_->loop = g_main_loop_new(impl_->context, FALSE);
  impl_->thread = std::thread([impl = impl_] { impl->run(); });
}

void GlobalShortcutsPortal::stop() {
  std::lock_guard lock(impl_->startLock);
  if (!impl_->thread.joinable())
    return;
  // Must be set before the quit is posted. If the quit is dispatched while request() is still
  // waiting, the main loop is not running yet and the quit has no effect; run() then sees this
  // flag and does not enter the loop.
  impl_->stopping = true;
  g_main_context_invoke(
      impl_->context,
      [](gpointer data) -> gboolean {
        // Runs on the portal's thread. A quit called directly from here could come just before
        // g_main_loop_run, which would then run on regardless.
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
      },
      impl_->loop);
  // Rouses a wait inside request(), which then reads stopping again.
  g_main_context_wakeup(impl_->context);
  // Synchronous calls are not cancelled, so this can last as long as their timeouts. It must not
  // be called from a handler, since the thread cannot join itself.
  impl_->thread.join();
  // Only after the join: the thread uses the context up to the end of teardown().
  g_main_loop_unref(impl_->loop);
  g_main_context_unref(impl_->context);
  impl_->loop = nullptr;
  impl_->context = nullptr;
}

void GlobalShortcutsPortal::refresh() {
  Impl::whileSessionOpen(impl_, &Impl::listShortcuts);
}

void GlobalShortcutsPortal::configure() {
  Impl::whileSessionOpen(impl_, &Impl::configure);
}

void GlobalShortcutsPortal::Impl::whileSessionOpen(const std::shared_ptr<Impl>& impl,
                                                   void (Impl::*call)()) {
  // No context means no thread to run the job: before start() or after stop() the request is
  // dropped.
  if (!impl->context)
    return;
  struct Job {
    std::shared_ptr<Impl> impl;
    void (Impl::*call)();
  };
  // Called on another thread this queues the job; called from a handler, on the thread that owns
  // the context, it runs the job at once. The last argument frees the Job even if the context is
  // destroyed before the job ran.
  g_main_context_invoke_full(
      impl->context, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto& job = *static_cast<Job*>(data);
        // Checked here and not by the caller, because sessionHandle belongs to the portal's
        // thread. The job may also run inside another request's wait, as that dispatches the same
        // context; separate tokens keep the answers apart.
        if (!job.impl->sessionHandle.empty() && !job.impl->stopping)
          (job.impl.get()->*job.call)();
        return G_SOURCE_REMOVE;
      },
      new Job{impl, call}, [](gpointer data) { delete static_cast<Job*>(data); });
}

unsigned GlobalShortcutsPortal::version() const {
  return impl_->version;
}

void GlobalShortcutsPortal::Impl::run() {
  // GDBus delivers signals to the context that is the thread's default when the subscription is
  // made, so this comes before connect() and subscribe().
  g_main_context_push_thread_default(context);
  if (connect()) {
    registerHostApp();
    if (readVersion()) {
      subscribe();
      if (createSession())
        listAndBind();
    }
    // The loop is entered even when the version or the session failed, so the thread then idles
    // until stop(). Without a bus it is skipped and the thread ends, though it stays joinable for
    // stop().
    if (!stopping)
      g_main_loop_run(loop);
    closeSession();
  }
  teardown();
  g_main_context_pop_thread_default(context);
}

// Opens a connection of its own instead of taking the process's shared one, so the registration
// can be the first call on it. An empty busAddress means the session bus; a given one is used as
// it is.
bool GlobalShortcutsPortal::Impl::connect() {
  GError* error = nullptr;
  std::string address = options.busAddress;
  if (address.empty()) {
    gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!found) {
      fail(ShortcutsPortalError::noSessionBus, errorText(error));
      return false;
    }
    address = found;
    g_free(found);
  }
  // As a message bus connection it says hello and gets a unique name, from which request() works
  // out the paths of its answers.
  bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    fail(ShortcutsPortalError::noSessionBus, errorText(error));
    return false;
  }
  // Losing the bus must not end the whole process.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  return true;
}

// No outcome here stops the start: a refusal is at most logged, and run() goes on to read the
// version.
void GlobalShortcutsPortal::Impl::registerHostApp() {
  // Before any other call on this connection: the portal takes the first caller's identity.
  if (options.appId.empty())
    return;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, portalName, portalPath, registryInterface, "Register",
      g_variant_new("(sa{sv})", options.appId.c_str(), nullptr), nullptr, G_DBUS_CALL_FLAGS_NONE,
      int(options.callTimeout.count()), nullptr, &error);
  if (reply) {
    g_variant_unref(reply);
    Log::line("Hotkey", "Registered with the desktop portal as " + options.appId);
    return;
  }
  // An older portal has no registry; it names a host application after nothing.
  if (!isMissingInterface(error) && !isMissingService(error))
    Log::line("Hotkey", "The portal's host registry refused " + options.appId + ": " +
                            std::string(error->message));
  g_error_free(error);
}

bool GlobalShortcutsPortal::Impl::readVersion() {
  GError* error = nullptr;
  // Reading the property also tests whether the interface is there at all; if it is not, no
  // session is tried.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, portalName, portalPath, "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", shortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, int(options.callTimeout.count()), nullptr, &error);
  if (!reply) {
    // Asked first, since errorText() frees the error.
    bool noService = isMissingService(error);
    std::string detail = errorText(error);
    fail(noService ? ShortcutsPortalError::noPortal : ShortcutsPortalError::noGlobalShortcuts,
         detail);
    return false;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // A value of another type leaves the version as it was, 0 at first, and configure() then takes
  // the older way.
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
    version = g_variant_get_uint32(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  return true;
}

// Done before the session is created, so nothing sent right after its creation is missed. Until
// sessionHandle is set, onSignal() drops what arrives.
void GlobalShortcutsPortal::Impl::subscribe() {
  for (const char* name : {"Activated", "Deactivated", "ShortcutsChanged"})
    subscriptions.push_back(g_dbus_connection_signal_subscribe(
        bus, portalName, shortcutsInterface, name, portalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &Impl::onSignal, this, nullptr));
  // This signal comes from the session's own path, which is not known yet, so any path is accepted
  // and onSignal() compares it.
  subscriptions.push_back(g_dbus_connection_signal_subscribe(
      bus, portalName, "org.freedesktop.portal.Session", "Closed", nullptr, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, &Impl::onSignal, this, nullptr));
  nameWatch = g_bus_watch_name_on_connection(bus, portalName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                             nullptr, &Impl::onVanished, this, nullptr);
}

std::string GlobalShortcutsPortal::Impl::nextToken() {
  return "orvindle" + std::to_string(::getpid()) + "_" + std::to_string(++requestCount);
}

std::optional<PortalAnswer> GlobalShortcutsPortal::Impl::request(const char* method,
                                                                 GVariant* parameters,
                                                                 std::chrono::milliseconds wait,
                                                                 std::string* callError) {
  // The parameters end in the options, whose handle_token names the request's path; the
  // Response is subscribed before the call, so a quick answer is not missed.
  std::string token = nextToken();
  // Worked out in advance because the subscription must exist before the portal returns the path.
  std::string path = tokenPath(g_dbus_connection_get_unique_name(bus), token, "request");
  std::optional<PortalAnswer> answer;
  auto onResponse = [](GDBusConnection*, const char*, const char*, const char*, const char*,
                       GVariant* parameters, gpointer data) {
    auto* out = static_cast<std::optional<PortalAnswer>*>(data);
    PortalAnswer a;
    // The dictionary is taken as a new reference that outlives the signal; it passes to the caller
    // with the answer.
    g_variant_get(parameters, "(u@a{sv})", &a.code, &a.results);
    *out = a;
  };
  // The callback writes into a local variable, so each way out from here must unsubscribe first.
  guint sub = g_dbus_connection_signal_subscribe(
      bus, portalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &answer, nullptr);

  // Add handle_token to the last (options) argument.
  gsize n = g_variant_n_children(parameters);
  // A GVariant cannot be changed, so the tuple is taken apart and rebuilt with a new last element:
  // (session, {}) becomes (session, {handle_token}).
  std::vector<GVariant*> args;
  for (gsize i = 0; i < n; ++i)
    args.push_back(g_variant_get_child_value(parameters, i));
  GVariantDict dict;
  g_variant_dict_init(&dict, args.back());
  g_variant_dict_insert(&dict, "handle_token", "s", token.c_str());
  g_variant_unref(args.back());
  // Sunk to a full reference like the other elements, so that the loop below can release them all
  // alike once the new tuple holds its own.
  args.back() = g_variant_ref_sink(g_variant_dict_end(&dict));
  // The caller's tuple arrives floating and is used up here, on failure as well; callers must not
  // touch it afterwards.
  g_variant_unref(g_variant_ref_sink(parameters));
  GVariant* call = g_variant_new_tuple(args.data(), args.size());
  for (GVariant* a : args)
    g_variant_unref(a);

  GError* error = nullptr;
  // This reply only acknowledges the request; the result follows in the Response signal.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, portalName, portalPath, shortcutsInterface, method, call, G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NONE, int(options.callTimeout.count()), nullptr, &error);
  if (!reply) {
    g_dbus_connection_signal_unsubscribe(bus, sub);
    if (callError)
      *callError = errorText(error);
    return std::nullopt;
  }
  g_variant_unref(reply);
  auto deadline = std::chrono::steady_clock::now() + wait;
  // Iterating the context delivers the Response, but also other signals, the loss of the portal's
  // name and posted jobs. So stopping, failed and even the reported bindings can change during the
  // wait, and callers check the first two again afterwards.
  while (!answer && !stopping && !failed && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(context, TRUE);
  g_dbus_connection_signal_unsubscribe(bus, sub);
  if (!answer && callError)
    *callError = stopping ? "stopped" : failed ? "the portal went away" : "no answer in time";
  // A refusal is still an answer, with a code other than 0; nullopt means that none came, with the
  // reason in callError.
  return answer;
}

// Opens the session on which all later calls depend and leaves its handle in sessionHandle.
bool GlobalShortcutsPortal::Impl::createSession() {
  GVariantBuilder opts;
  g_variant_builder_init(&opts, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&opts, "{sv}", "session_handle_token",
                        g_variant_new_string(options.sessionToken.c_str()));
  // KDE 5.27 binds only the shortcuts named here; BindShortcuts alone leaves them unbound.
  g_variant_builder_add(&opts, "{sv}", "shortcuts", shortcutsVariant(shortcuts));
  std::string detail;
  auto answer = request("CreateSession", g_variant_new("(@a{sv})", g_variant_builder_end(&opts)),
                        options.callTimeout, &detail);
  if (!answer) {
    fail(ShortcutsPortalError::sessionRefused, detail);
    return false;
  }
  // The handle is accepted as a string or as an object path. It is borrowed from results, so it is
  // copied before those are released.
  if (answer->code == 0) {
    const char* handle = nullptr;
    if (g_variant_lookup(answer->results, "session_handle", "&s", &handle) ||
        g_variant_lookup(answer->results, "session_handle", "&o", &handle))
      sessionHandle = handle;
  }
  if (answer->results)
    g_variant_unref(answer->results);
  // Covers both a refusal and a success that named no session.
  if (sessionHandle.empty()) {
    fail(ShortcutsPortalError::sessionRefused,
         "CreateSession answered " + std::to_string(answer->code));
    return false;
  }
  return true;
}

// Asks what the desktop already has and binds the rest. With dictation, style and undo wanted and
// the first two listed, only undo is sent. A list that could not be read leaves bound empty, so
// all of them count as missing.
void GlobalShortcutsPortal::Impl::listAndBind() {
  std::string detail;
  auto listed = request("ListShortcuts", g_variant_new("(oa{sv})", sessionHandle.c_str(), nullptr),
                        options.callTimeout, &detail);
  std::vector<std::pair<std::string, std::string>> bound;
  if (listed && listed->code == 0) {
    GVariant* list = g_variant_lookup_value(listed->results, "shortcuts", nullptr);
    bound = boundTriggers(list);
    if (list)
      g_variant_unref(list);
  }
  if (listed && listed->results)
    g_variant_unref(listed->results);
  // The wait may have ended because the portal left or stop() was called; there is nobody to bind
  // with then.
  if (failed || stopping)
    return;
  // Only what the desktop does not know yet is bound: KDE's BindShortcuts opens its settings,
  // and a binding the user removed stays removed.
  std::set<std::string> known;
  for (const auto& [id, trigger] : bound)
    known.insert(id);
  std::vector<PortalShortcut> missing;
  for (const auto& s : shortcuts)
    if (!known.count(s.id))
      missing.push_back(s);
  // Skips BindShortcuts altogether, so a start with everything known opens no dialog.
  if (missing.empty()) {
    report(bound);
    return;
  }
  auto answer = request("BindShortcuts",
                        g_variant_new("(o@a(sa{sv})sa{sv})", sessionHandle.c_str(),
                                      shortcutsVariant(missing), "", nullptr),
                        options.bindTimeout, &detail);
  if (answer && answer->code == 0) {
    GVariant* list = g_variant_lookup_value(answer->results, "shortcuts", nullptr);
    // Appended after the listed ones, so if an id appears twice report() ends with the newer
    // trigger.
    for (auto& entry : boundTriggers(list))
      bound.push_back(entry);
    if (list)
      g_variant_unref(list);
  }
  if (answer && answer->results)
    g_variant_unref(answer->results);
  if (failed || stopping)
    return;
  // Reported before the failure: shortcuts bound earlier still count when the new ones are
  // refused, and onFailed has the last word.
  report(bound);
  if (!answer || answer->code != 0) {
    // Code 1 is the user's own refusal, other codes are the desktop's, and with no answer the text
    // from request() is used.
    std::string why =
        answer ? (answer->code == 1 ? "the user declined" : "the desktop refused") : detail;
    fail(ShortcutsPortalError::bindingRefused, why);
  }
}

void GlobalShortcutsPortal::Impl::listShortcuts() {
  std::string detail;
  auto listed = request("ListShortcuts", g_variant_new("(oa{sv})", sessionHandle.c_str(), nullptr),
                        options.callTimeout, &detail);
  // A failed refresh reports nothing, so the receiver keeps the bindings it was last told.
  if (!listed)
    return;
  if (listed->code == 0) {
    GVariant* list = g_variant_lookup_value(listed->results, "shortcuts", nullptr);
    report(boundTriggers(list));
    if (list)
      g_variant_unref(list);
  }
  if (listed->results)
    g_variant_unref(listed->results);
}

void GlobalShortcutsPortal::Impl::configure() {
  // From version 2 the desktop can be asked to open its own settings. Success ends here without a
  // report, and later changes arrive as ShortcutsChanged; an error falls through to the older way.
  if (version >= 2) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, portalName, portalPath, shortcutsInterface, "ConfigureShortcuts",
        g_variant_new("(osa{sv})", sessionHandle.c_str(), "", nullptr), nullptr,
        G_DBUS_CALL_FLAGS_NONE, int(options.callTimeout.count()), nullptr, &error);
    if (reply) {
      g_variant_unref(reply);
      return;
    }
    g_error_free(error);
  }
  std::string detail;
  // Sends all shortcuts, not just the missing ones as listAndBind() does, because the user wants
  // to change those already bound.
  auto answer = request("BindShortcuts",
                        g_variant_new("(o@a(sa{sv})sa{sv})", sessionHandle.c_str(),
                                      shortcutsVariant(shortcuts), "", nullptr),
                        options.bindTimeout, &detail);
  if (answer && answer->results)
    g_variant_unref(answer->results);
  // Lists again whether or not the binding was accepted, so what is reported is what the desktop
  // holds now.
  if (!stopping && !failed)
    listShortcuts();
}

void GlobalShortcutsPortal::Impl::report(
    const std::vector<std::pair<std::string, std::string>>& bound) {
  // Starts from the shortcuts asked for, so their order and number stay the same. Ids that were
  // not asked for are ignored, and those the desktop did not name keep the description they
  // started with.
  std::vector<PortalShortcut> out = shortcuts;
  for (auto& s : out)
    for (const auto& [id, trigger] : bound)
      if (id == s.id)
        s.triggerDescription = trigger;
  if (handlers.onBound)
    handlers.onBound(out);
}

// Only the first failure reaches the handler, and none once stop() has begun. It does not end the
// thread, which waits for stop() either way.
void GlobalShortcutsPortal::Impl::fail(ShortcutsPortalError error, const std::string& detail) {
  if (failed || stopping)
    return;
  failed = true;
  if (handlers.onFailed)
    handlers.onFailed(error, detail);
}

void GlobalShortcutsPortal::Impl::onSignal(GDBusConnection*, const char*, const char* path,
                                           const char*, const char* name, GVariant* parameters,
                                           gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  // Without a handle there is no session to compare the signal with.
  if (impl->stopping || impl->sessionHandle.empty())
    return;
  std::string signal = name;
  if (signal == "Closed") {
    // The subscription takes this signal from any path, so another session's end must not count as
    // ours.
    if (path && impl->sessionHandle == path)
      impl->fail(ShortcutsPortalError::portalGone, "the desktop closed the shortcuts session");
    return;
  }
  const char* session = nullptr;
  if (signal == "ShortcutsChanged") {
    GVariant* list = nullptr;
    // The list is a new reference and is released whether or not the session matched; the
    // session's name is only borrowed.
    g_variant_get(parameters, "(&o@a(sa{sv}))", &session, &list);
    if (impl->sessionHandle == session)
      impl->report(boundTriggers(list));
    g_variant_unref(list);
    return;
  }
  // g_variant_get demands a value that fits its format, so other shapes are turned away first.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})")))
    return;
  const char* id = nullptr;
  guint64 timestamp = 0;
  // Session and id point into parameters and last only as long as this call, so a handler must
  // copy the id to keep it.
  g_variant_get(parameters, "(&o&sta{sv})", &session, &id, &timestamp, nullptr);
  if (impl->sessionHandle != session)
    return;
  // Only Activated and Deactivated are left here, as no other signal is subscribed.
  auto& handler = signal == "Activated" ? impl->handlers.onActivated : impl->handlers.onDeactivated;
  if (handler)
    handler(id);
}

void GlobalShortcutsPortal::Impl::onVanished(GDBusConnection*, const char*, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  // The watch first reports the name as it is; only a portal that had a session can go away.
  if (!impl->sessionHandle.empty())
    impl->fail(ShortcutsPortalError::portalGone, "the portal left the session bus");
}

void GlobalShortcutsPortal::Impl::closeSession() {
  // Nothing is closed after a failure; teardown() then just drops the connection.
  if (sessionHandle.empty() || !bus || g_dbus_connection_is_closed(bus) || failed)
    return;
  // The wait is limited to two seconds because stop() is blocked in its join meanwhile. The
  // reply's content does not matter.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, portalName, sessionHandle.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
      nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply)
    g_variant_unref(reply);
}

// Runs on the portal's thread while its context is still the default, and also after a failed
// connect(), when only the context is left to drain.
void GlobalShortcutsPortal::Impl::teardown() {
  if (bus) {
    for (guint sub : subscriptions)
      g_dbus_connection_signal_unsubscribe(bus, sub);
    subscriptions.clear();
    if (nameWatch)
      g_bus_unwatch_name(nameWatch);
    nameWatch = 0;
    // Can be closed outright because the connection is not shared with the rest of the process.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    bus = nullptr;
  }
  // Sources the unsubscriptions left behind run here, on this thread.
  while (g_main_context_iteration(context, FALSE)) {
  }
}

} // namespace orv
