/*
 * Presses paste chords through the RemoteDesktop portal over D-Bus. One thread runs a GLib main
 * loop and uses the connection; the public methods post work to it. press() sends a chord when a
 * session is started, else queues it and lets begin() run CreateSession, SelectDevices and Start,
 * each from the answer to the one before. granted() then presses the queued chords, or fail()
 * hands them the error. The refusal and the restore token are kept in the settings, where
 * consent() reads them.
 */
#include "platform/paste/PortalPasteKeys.h"

#include "base/Log.h"
#include "base/SettingsStore.h"
#include "platform/paste/PasteChordKeys.h"
#include "platform/paste/WaylandSeatKeymap.h"

#include <gio/gio.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace orv {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr guint32 kKeyboard = 1;
constexpr guint32 kPersistUntilRevoked = 2;
// The Start answer's codes: 0 granted, 1 the user said no, 2 anything else.
constexpr guint32 kCancelled = 1;

// Returns a connection the caller owns, or null on failure. With an empty address the shared
// session connection only proves that the bus can be reached, and is let go before a private one
// is made.
GDBusConnection* portalConnection(const std::string& address) {
  GError* error = nullptr;
  GDBusConnection* connection = nullptr;
  if (address.empty()) {
    connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    // The shared connection would end the process when the bus goes; ours must not.
    if (connection) {
      g_object_unref(connection);
      gchar* bus = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
      connection = bus ? g_dbus_connection_new_for_address_sync(
                             bus,
                             GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                             nullptr, nullptr, nullptr)
                       : nullptr;
      g_free(bus);
    }
  } else {
    connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  }
  if (error)
    g_error_free(error);
  if (connection)
    g_dbus_connection_set_exit_on_close(connection, FALSE);
  return connection;
}

} // namespace

// State of the portal's thread. Options, context, loop, connection and keys are settled before the
// constructor returns and then read without the lock. Requests, key sending and session changes
// all run on that thread; the mutex covers what other threads read too.
struct PortalPasteKeys::Impl : std::enable_shared_from_this<PortalPasteKeys::Impl> {
  // starting covers the request chain up to Start's answer; only started lets keys go out.
  enum class Phase { idle, starting, started };
  struct Chord {
    bool terminal;
    Done done;
    bool shiftInsert = false;
  };
  // One portal request waiting for its Response signal.
  struct Request {
    std::string path;
    guint subscription = 0;
    guint timeout = 0;
    bool isStart = false;
    std::function<void(guint32 code, GVariant* results)> then;
  };

  Options options;
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::thread thread;
  GDBusConnection* connection = nullptr;
  PasteChordKeys keys;
  // Keeps request paths distinct; used only on the portal's thread.
  int tokens = 0;

  std::mutex mutex; // the fields below
  Phase phase = Phase::idle;
  std::string session;
  guint closedSubscription = 0;
  std::vector<Chord> waiting;
  std::optional<unsigned> version;
  bool started = false; // a session has been granted in this run
  std::unique_ptr<Request> request;

  explicit Impl(Options o) : options(std::move(o)) {}

  // Runs `f` on the portal's thread.
  void post(std::function<void()> f) {
    // Lives until GLib's destroy callback, which also runs when the source is dropped without
    // being called.
    auto* heap = new std::function<void()>(std::move(f));
    g_main_context_invoke_full(
        context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }
  // Returns f's result, or otherwise when callTimeout passes first. The promise is shared because
  // f may finish after the caller has left. On the portal's own thread post() runs f at once, so
  // the wait does not deadlock.
  template <class T> T wait(std::function<T()> f, T otherwise) {
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    post([promise, f] { promise->set_value(f()); });
    return future.wait_for(options.callTimeout) == std::future_status::ready ? future.get()
                                                                             : otherwise;
  }

  bool refused() const { return options.settings && options.settings->boolValue(refusedKey); }
  std::optional<std::string> restoreToken() const {
    return options.settings ? options.settings->string(restoreTokenKey) : std::nullopt;
  }

  unsigned readVersion();
  void begin();
  void call(const char* method, GVariant* head, GVariantDict* opts, bool isStart,
            std::function<void(guint32, GVariant*)> then);
  void answered(guint32 code, GVariant* results);
  // The waiting request, no longer watched; none when there was none.
  std::unique_ptr<Request> dropRequest();
  void expired();
  void granted(GVariant* results);
  void fail(PasteKeysError error, const std::string& why);
  void watchClosed();
  void closed();
  // A chord on its way, one key after the other.
  struct Pressing {
    std::vector<std::pair<guint32, bool>> steps;
    size_t next = 0;
    std::string session;
    Done done;
    std::weak_ptr<Impl> impl;
  };
  void press(Chord chord);
  void sendNext(Pressing* pressing);
  void closeSession();
};

// Asks once and keeps the answer, 0 included. 0 stands for no connection, no reply, no version
// property, or a device mask without the keyboard bit; a portal that reports no mask is taken at
// its version.
unsigned PortalPasteKeys::Impl::readVersion() {
  // Read without the lock because only this thread writes it.
  if (version)
    return *version;
  unsigned v = 0;
  if (connection) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "GetAll",
        g_variant_new("(s)", kRemoteDesktop), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
        int(options.callTimeout.count()), nullptr, nullptr);
    if (reply) {
      GVariant* props = g_variant_get_child_value(reply, 0);
      guint32 found = 0, devices = 0;
      if (g_variant_lookup(props, "version", "u", &found) &&
          (!g_variant_lookup(props, "AvailableDeviceTypes", "u", &devices) ||
           (devices & kKeyboard)))
        v = found;
      g_variant_unref(props);
      g_variant_unref(reply);
    }
  }
  std::lock_guard lock(mutex);
  version = v;
  return v;
}

// Makes one portal request, whose real result arrives later as a Response signal on the request's
// path. then runs only for such an answer; a refused call or a timeout ends in fail(). One request
// is held at a time, the next being made from the last one's then.
void PortalPasteKeys::Impl::call(const char* method, GVariant* head, GVariantDict* opts,
                                 bool isStart, std::function<void(guint32, GVariant*)> then) {
  const std::string token = "orvpaste" + std::to_string(++tokens);
  g_variant_dict_insert(opts, "handle_token", "s", token.c_str());
  // The portal builds the path from the caller's unique name and the token: :1.42 becomes 1_42,
  // giving /org/freedesktop/portal/desktop/request/1_42/orvpaste2.
  std::string sender = g_dbus_connection_get_unique_name(connection) + 1;
  for (char& c : sender)
    if (c == '.')
      c = '_';
  auto r = std::make_unique<Request>();
  r->path = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  r->isStart = isStart;
  r->then = std::move(then);
  std::weak_ptr<Impl> weak = weak_from_this();
  // The answer is watched for before the call goes, so a quick one is not missed.
  r->subscription = g_dbus_connection_signal_subscribe(
      connection, kPortal, "org.freedesktop.portal.Request", "Response", r->path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* p,
         gpointer data) {
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(p, "(u@a{sv})", &code, &results);
        // results is released right after this call, so then must copy what it keeps.
        static_cast<Impl*>(data)->answered(code, results);
        g_variant_unref(results);
      },
      this, nullptr);
  // Start may wait for a person to answer a dialog, the other calls only for the portal.
  const auto bound = isStart ? options.answerBound : options.callTimeout;
  // On the portal's own context, not the default one.
  GSource* timer = g_timeout_source_new(guint(bound.count()));
  g_source_set_callback(
      timer,
      [](gpointer data) -> gboolean {
        static_cast<Impl*>(data)->expired();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  r->timeout = g_source_attach(timer, context);
  g_source_unref(timer);
  {
    std::lock_guard lock(mutex);
    request = std::move(r);
  }
  // head's children come first and the options last: SelectDevices gets (oa{sv}), Start (osa{sv}),
  // and CreateSession, which has no head, (a{sv}).
  std::vector<GVariant*> args;
  if (head) {
    g_variant_ref_sink(head);
    for (gsize i = 0; i < g_variant_n_children(head); ++i)
      args.push_back(g_variant_get_child_value(head, i));
    g_variant_unref(head);
  }
  args.push_back(g_variant_dict_end(opts));
  g_dbus_connection_call(
      connection, kPortal, kPortalPath, kRemoteDesktop, method,
      g_variant_new_tuple(args.data(), args.size()), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
      int(options.callTimeout.count()), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Weak, so this callback may outlive the Impl. A reply only means the request was
        // accepted, so success does nothing further.
        auto* weak = static_cast<std::weak_ptr<Impl>*>(data);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (auto self = weak->lock(); self && !reply)
          self->fail(PasteKeysError::unavailable, std::string("the portal refused the call: ") +
                                                      (error ? error->message : "no reply"));
        if (reply)
          g_variant_unref(reply);
        if (error)
          g_error_free(error);
        delete weak;
      },
      new std::weak_ptr<Impl>(weak));
}

// Empties the slot before stopping the watches, so whichever of answer, timeout or failure comes
// first handles the request and the others find none. then can also make the next call.
std::unique_ptr<PortalPasteKeys::Impl::Request> PortalPasteKeys::Impl::dropRequest() {
  std::unique_ptr<Request> r;
  {
    std::lock_guard lock(mutex);
    r = std::move(request);
  }
  if (!r)
    return r;
  g_dbus_connection_signal_unsubscribe(connection, r->subscription);
  // The id belongs to the portal's own context; g_source_remove would search the default one.
  if (GSource* timer = g_main_context_find_source_by_id(context, r->timeout))
    g_source_destroy(timer);
  return r;
}

void PortalPasteKeys::Impl::answered(guint32 code, GVariant* results) {
  if (auto r = dropRequest())
    r->then(code, results);
}

// Does dropRequest()'s work except for the timer, which GLib removes when the callback returns.
// Only an unanswered Start counts as the user's silence; a timeout elsewhere is unavailable.
void PortalPasteKeys::Impl::expired() {
  std::unique_ptr<Request> r;
  {
    std::lock_guard lock(mutex);
    r = std::move(request);
  }
  if (!r)
    return;
  g_dbus_connection_signal_unsubscribe(connection, r->subscription); // its timer has fired
  // The desktop's dialog goes with its request.
  g_dbus_connection_call(connection, kPortal, r->path.c_str(), "org.freedesktop.portal.Request",
                         "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                         nullptr);
  closeSession();
  if (r->isStart && options.asksUser)
    fail(PasteKeysError::unanswered, "the desktop's question was not answered");
  else
    fail(PasteKeysError::unavailable, "the portal did not answer");
}

// Starts the request chain, or does nothing when one is under way or a session is started. The
// phase changes before anything can go wrong, because fail() needs it to see that there is an
// attempt to end.
void PortalPasteKeys::Impl::begin() {
  {
    std::lock_guard lock(mutex);
    if (phase != Phase::idle)
      return;
    phase = Phase::starting;
  }
  if (!connection || readVersion() == 0)
    return fail(PasteKeysError::unavailable, "the desktop has no RemoteDesktop portal");
  GVariantDict opts;
  g_variant_dict_init(&opts, nullptr);
  g_variant_dict_insert(&opts, "session_handle_token", "s",
                        ("orvpaste" + std::to_string(++tokens)).c_str());
  call("CreateSession", nullptr, &opts, false, [this](guint32 code, GVariant* results) {
    // The handle is accepted as a string or as an object path. It points into results, so later
    // answers read the copy in session.
    const char* handle = nullptr;
    if (code != 0 || !(g_variant_lookup(results, "session_handle", "&s", &handle) ||
                       g_variant_lookup(results, "session_handle", "&o", &handle)))
      return fail(PasteKeysError::unavailable, "the portal made no session");
    {
      std::lock_guard lock(mutex);
      session = handle;
    }
    watchClosed();
    GVariantDict select;
    g_variant_dict_init(&select, nullptr);
    g_variant_dict_insert(&select, "types", "u", kKeyboard);
    if (readVersion() >= 2) { // restore tokens came with version 2 of the interface
      g_variant_dict_insert(&select, "persist_mode", "u", kPersistUntilRevoked);
      if (auto token = restoreToken())
        g_variant_dict_insert(&select, "restore_token", "s", token->c_str());
    }
    call("SelectDevices", g_variant_new("(o)", handle), &select, false,
         [this](guint32 code, GVariant*) {
           if (code != 0)
             return fail(PasteKeysError::unavailable, "the portal gave no keyboard");
           GVariantDict start;
           g_variant_dict_init(&start, nullptr);
           std::string path;
           {
             std::lock_guard lock(mutex);
             path = session;
           }
           call("Start", g_variant_new("(os)", path.c_str(), ""), &start, true,
                [this](guint32 code, GVariant* results) {
                  if (code == 0)
                    return granted(results);
                  // An answer other than 0 ends the session. Only code 1 on a desktop that asks
                  // counts as the user's no, which fail() then stores.
                  closeSession();
                  if (code == kCancelled && options.asksUser)
                    return fail(PasteKeysError::refused, "the user refused");
                  fail(PasteKeysError::unavailable,
                       "the desktop did not start the session (answer " + std::to_string(code) +
                           ")");
                });
         });
  });
}

// Keeps the new restore token, checks the devices and then lets chords through. An answer without
// a devices entry passes; one whose mask lacks the keyboard bit ends the session.
void PortalPasteKeys::Impl::granted(GVariant* results) {
  const char* token = nullptr;
  if (options.settings) {
    if (g_variant_lookup(results, "restore_token", "&s", &token) && token && *token)
      options.settings->set(restoreTokenKey, std::string(token)); // each Start gives a new one
  }
  guint32 devices = 0;
  if (g_variant_lookup(results, "devices", "u", &devices) && !(devices & kKeyboard)) {
    closeSession();
    return fail(options.asksUser ? PasteKeysError::refused : PasteKeysError::unavailable,
                "the session has no keyboard");
  }
  std::vector<Chord> chords;
  {
    // The chords are pressed after the lock is let go, because press() takes the same mutex, which
    // is not recursive.
    std::lock_guard lock(mutex);
    phase = Phase::started;
    started = true;
    chords.swap(waiting);
  }
  Log::line("AutoPaste", "The desktop's RemoteDesktop session started");
  for (auto& chord : chords)
    press(std::move(chord));
}

// Ends an attempt: drops the request, returns to idle and hands the error to the waiting chords.
// Where the desktop asks and there are settings, refused, unanswered and revoked are stored as a
// refusal, which blocks later chords; unavailable is not, so the next chord tries again.
void PortalPasteKeys::Impl::fail(PasteKeysError error, const std::string& why) {
  dropRequest();
  std::vector<Chord> chords;
  {
    std::lock_guard lock(mutex);
    // No attempt is under way and no chord waits, so a late failure leaves the stored consent
    // alone.
    if (phase == Phase::idle && waiting.empty())
      return;
    phase = Phase::idle;
    chords.swap(waiting);
  }
  Log::line("AutoPaste", "RemoteDesktop portal: " + why);
  if (options.asksUser && options.settings &&
      (error == PasteKeysError::refused || error == PasteKeysError::unanswered ||
       error == PasteKeysError::revoked)) {
    options.settings->remove(restoreTokenKey); // first: the refusal is what readers wait for
    options.settings->set(refusedKey, true);
  }
  // Run without the lock, since a callback may call consent(), which takes it.
  for (auto& chord : chords)
    chord.done(error);
}

void PortalPasteKeys::Impl::watchClosed() {
  closedSubscription = g_dbus_connection_signal_subscribe(
      connection, kPortal, "org.freedesktop.portal.Session", "Closed", session.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
         gpointer data) { static_cast<Impl*>(data)->closed(); },
      this, nullptr);
}

// Handles an end that came from the desktop; closeSession() unsubscribes before its own. Only the
// end of a started session is stored as a refusal, not one that closes while starting.
void PortalPasteKeys::Impl::closed() {
  bool wasStarted = false;
  {
    std::lock_guard lock(mutex);
    wasStarted = phase == Phase::started;
    phase = Phase::idle;
    session.clear();
  }
  if (closedSubscription)
    g_dbus_connection_signal_unsubscribe(connection, std::exchange(closedSubscription, 0));
  Log::line("AutoPaste", "The desktop ended the RemoteDesktop session");
  if (wasStarted && options.asksUser && options.settings) {
    options.settings->remove(restoreTokenKey);
    options.settings->set(refusedKey, true); // the user took the grant back
  }
}

// Ends the session from this side. With none open the path is empty and no call is made. Close has
// no callback, so its reply is not waited for.
void PortalPasteKeys::Impl::closeSession() {
  std::string path;
  {
    std::lock_guard lock(mutex);
    path = std::exchange(session, "");
    // starting is left for the fail() that follows: on idle with no chord waiting it would return
    // early and store nothing.
    if (phase == Phase::started)
      phase = Phase::idle;
  }
  // Unsubscribed before Close goes out, or the signal for this session could reach closed() later
  // and reset one begun since.
  if (closedSubscription)
    g_dbus_connection_signal_unsubscribe(connection, std::exchange(closedSubscription, 0));
  if (!path.empty())
    g_dbus_connection_call(connection, kPortal, path.c_str(), "org.freedesktop.portal.Session",
                           "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                           nullptr);
}

// Sends the chord when a session is started and queues it otherwise. During starting, the chain
// under way picks it up in granted() or fail(); when idle, path stays empty and that leads to
// begin().
void PortalPasteKeys::Impl::press(Chord chord) {
  std::string path;
  {
    std::lock_guard lock(mutex);
    if (phase != Phase::started) {
      waiting.push_back(std::move(chord));
      if (phase == Phase::starting)
        return;
    } else {
      path = session;
    }
  }
  if (path.empty())
    return begin();
  const std::vector<std::pair<guint32, bool>> steps = [&] {
    // The chord's own keys and no more: the desktop merges every keyboard's keys, so a release
    // of a modifier the user holds lets go of it for the shortcut the user may be pressing as
    // the chord goes (its last key then comes without it, and the desktop runs no shortcut).
    // The paste waits for a held shortcut instead (the shell's wait for the shortcut's keys).
    std::vector<std::pair<guint32, bool>> s;
    // With the default codes: 42 down, 110 down, 110 up, 42 up.
    if (chord.shiftInsert) {
      s.insert(
          s.end(),
          {{keys.shift, true}, {keys.insert, true}, {keys.insert, false}, {keys.shift, false}});
      return s;
    }
    // With the default codes Ctrl+V is 29 down, 47 down, 47 up, 29 up. A terminal adds 42 down and
    // up inside the Ctrl pair, making six steps.
    s.push_back({keys.control, true});
    if (chord.terminal)
      s.push_back({keys.shift, true});
    s.push_back({keys.v, true});
    s.push_back({keys.v, false});
    if (chord.terminal)
      s.push_back({keys.shift, false});
    s.push_back({keys.control, false});
    return s;
  }();
  // One key at a time, each after the portal took the one before: the portal handles calls on
  // threads of its own, so keys sent together can reach the compositor out of order (a V
  // released before it was pressed repeats until the next take). The chord counts as pressed
  // when every key was taken.
  auto* pressing = new Pressing{steps, 0, path, std::move(chord.done), weak_from_this()};
  // The chord now belongs to the chain of replies, whose last callback deletes it.
  sendNext(pressing);
}

// Sends the step at next; its reply sends the following one or ends the chord. done gets no error
// once the last key was taken. A refused key gives revoked where the desktop asks the user, else
// unavailable, as does an Impl that is gone.
void PortalPasteKeys::Impl::sendNext(Pressing* p) {
  const auto [code, down] = p->steps[p->next];
  g_dbus_connection_call(
      connection, kPortal, kPortalPath, kRemoteDesktop, "NotifyKeyboardKeycode",
      g_variant_new("(oa{sv}iu)", p->session.c_str(), nullptr, gint32(code), down ? 1u : 0u),
      nullptr, G_DBUS_CALL_FLAGS_NONE, int(options.callTimeout.count()), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Pressing*>(data);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        const std::string why = reply ? "" : (error ? error->message : "no reply");
        if (reply)
          g_variant_unref(reply);
        if (error)
          g_error_free(error);
        auto self = p->impl.lock();
        // next moves only after a key was taken, and the early return keeps p for the next reply.
        if (self && why.empty() && ++p->next < p->steps.size())
          return self->sendNext(p);
        if (!why.empty()) {
          Log::line("AutoPaste", "RemoteDesktop portal refused a key: " + why);
          const bool asks = self && self->options.asksUser;
          // This returns the phase to idle, so the next chord begins a new session.
          if (self)
            self->closeSession();
          p->done(asks ? PasteKeysError::revoked : PasteKeysError::unavailable);
        } else {
          p->done(self ? std::nullopt : std::optional(PasteKeysError::unavailable));
        }
        delete p;
      },
      p);
}

// Blocks until the thread has tried to connect and has chosen its keys, so no public call meets
// them half set. A failed connection is not reported here; it shows later as version 0.
PortalPasteKeys::PortalPasteKeys(Options options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
  Impl& impl = *impl_;
  impl.context = g_main_context_new();
  impl.loop = g_main_loop_new(impl.context, FALSE);
  auto ready = std::make_shared<std::promise<void>>();
  auto started = ready->get_future();
  impl.thread = std::thread([&impl, ready] {
    // GDBus delivers signals and replies to the context that is the thread's default when the call
    // is made, so this comes first.
    g_main_context_push_thread_default(impl.context);
    impl.connection = portalConnection(impl.options.busAddress);
    if (auto keymap = WaylandSeatKeymap::read(impl.options.waylandDisplay))
      if (auto keys = PasteChordKeys::fromKeymap(*keymap))
        impl.keys = *keys;
    // An empty keymap means the seat's map gave no keys. If the default layout fails too, the
    // fixed codes of PasteChordKeys stay, such as 47 for V.
    if (impl.keys.keymap.empty())
      if (auto keys = PasteChordKeys::defaultLayout())
        impl.keys = *keys;
    ready->set_value();
    g_main_loop_run(impl.loop);
    if (impl.connection) {
      impl.closeSession();
      // The loop has ended, so the queued Close call is flushed before the connection is dropped.
      g_dbus_connection_flush_sync(impl.connection, nullptr, nullptr);
      g_object_unref(impl.connection);
    }
    g_main_context_pop_thread_default(impl.context);
  });
  started.wait();
}

// Joins the thread before releasing what it uses; the thread closes the session on its way out.
PortalPasteKeys::~PortalPasteKeys() {
  g_main_loop_quit(impl_->loop);
  if (impl_->thread.joinable())
    impl_->thread.join();
  impl_->request.reset();
  g_main_loop_unref(impl_->loop);
  g_main_context_unref(impl_->context);
}

// May block the caller for up to callTimeout; 0 when no answer came by then.
unsigned PortalPasteKeys::version() {
  auto impl = impl_;
  return impl->wait<unsigned>([impl] { return impl->readVersion(); }, 0u);
}

bool PortalPasteKeys::isAvailable() {
  return version() > 0;
}

// A stored refusal outranks a running session and a restore token. A session granted in this run
// counts while the phase is not idle; after that only a stored token does.
PasteKeys::Consent PortalPasteKeys::consent() {
  if (!impl_->options.asksUser)
    return Consent::notNeeded;
  if (impl_->refused())
    return Consent::refused;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->started && impl_->phase != Impl::Phase::idle)
      return Consent::granted;
  }
  return impl_->restoreToken() ? Consent::granted : Consent::notAsked;
}

void PortalPasteKeys::refuseConsent() {
  if (impl_->options.settings)
    impl_->options.settings->set(refusedKey, true);
}

void PortalPasteKeys::askConsentAgain() {
  if (impl_->options.settings) {
    // Both go: the refusal would keep chords blocked, and the token could let the portal restore
    // the grant without a question.
    impl_->options.settings->remove(refusedKey);
    impl_->options.settings->remove(restoreTokenKey);
  }
  // The question is put now, from the settings; its answer is kept as the first one was.
  auto impl = impl_;
  impl->post([impl] { impl->begin(); });
}

// Starts a session ahead of the first chord, but only where consent is not needed or already
// given, so that no question comes up unprompted.
void PortalPasteKeys::prepare() {
  const Consent c = consent();
  if (c != Consent::notNeeded && c != Consent::granted)
    return;
  auto impl = impl_;
  impl->post([impl] { impl->begin(); });
}

// done runs on the caller's thread for a stored refusal, otherwise on the portal's. When consent
// was not asked yet the chord still goes on, and starting the session puts the question.
void PortalPasteKeys::pressPaste(bool terminal, Done done) {
  if (consent() == Consent::refused)
    return done(PasteKeysError::refused); // asked again only once the user says so
  auto impl = impl_;
  impl->post([impl, terminal, done = std::move(done)]() mutable {
    impl->press({terminal, std::move(done)});
  });
}

void PortalPasteKeys::pressShiftInsert(Done done) {
  if (consent() == Consent::refused)
    return done(PasteKeysError::refused);
  auto impl = impl_;
  impl->post([impl, done = std::move(done)]() mutable {
    // The last true selects Shift+Insert, for which terminal is not read.
    impl->press({false, std::move(done), true});
  });
}

// Waits up to twice callTimeout for the asynchronous chord. It must not run on the portal's own
// thread, for example from a done callback, because the replies it waits for are handled there.
bool PortalPasteKeys::postPaste(bool terminal) {
  if (consent() == Consent::notAsked || consent() == Consent::refused)
    return false; // only the asynchronous chord may put the desktop's question
  // Shared, because done may set it after the wait was given up.
  auto result = std::make_shared<std::promise<bool>>();
  auto future = result->get_future();
  pressPaste(terminal,
             [result](std::optional<PasteKeysError> error) { result->set_value(!error); });
  return future.wait_for(impl_->options.callTimeout * 2) == std::future_status::ready &&
         future.get();
}

} // namespace orv
