/*
 * Answers questions about the sound server's sources, default devices and recording streams, tells
 * listeners when something changes, and starts captures. Queries share one context on one loop
 * thread: a public method takes the loop's lock, makes sure of the connection, sends a request and
 * waits while a callback on the loop's thread fills a query struct on the caller's stack. The
 * connection is made on first use and rebuilt when it is found broken. Listeners have a separate
 * mutex, and captures run on connections of their own.
 */
#include "platform/audio/PulseAudioSystem.h"

#include "platform/audio/PulseAudioCapture.h"
#include "platform/audio/PulseSupport.h"

#include <pulse/pulseaudio.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace orv {
namespace {

AudioSource describe(const pa_source_info& info) {
  AudioSource s;
  s.index = info.index;
  // The server may leave these strings null, and building a std::string from null is undefined.
  s.name = info.name ? info.name : "";
  s.description = info.description ? info.description : "";
  s.format = AudioFormat{double(info.sample_spec.rate), info.sample_spec.channels};
  // An ordinary input has PA_INVALID_INDEX here; a monitor has the index of the sink it listens
  // to.
  s.isMonitor = info.monitor_of_sink != PA_INVALID_INDEX;
  if (const char* bus = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_BUS))
    s.bus = bus;
  if (const char* ff = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_FORM_FACTOR))
    s.formFactor = ff;
  // PulseAudio's echo-cancel module names itself as the driver; PipeWire's names the node.
  std::string driver = info.driver ? info.driver : "";
  const char* node = pa_proplist_gets(info.proplist, "node.name");
  s.echoCancelling = driver.find("echo-cancel") != std::string::npos ||
                     (node && std::string(node).find("echo-cancel") != std::string::npos);
  return s;
}

AudioSourceOutput describeOutput(const pa_source_output_info& info) {
  AudioSourceOutput out;
  out.index = info.index;
  out.sourceIndex = info.source;
  out.corked = info.corked != 0;
  if (const char* binary = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_BINARY))
    out.processBinary = binary;
  // Clients fill in their own properties: only a whole positive 32-bit number is taken.
  if (const char* pid = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    long value = std::strtol(pid, &end, 10);
    // "1234" is taken. "12ab" stops before the terminator, an empty string leaves `end` at `pid`,
    // and "-5" and "0" are not positive. The upper limit matters where long has 64 bits.
    if (errno == 0 && end != pid && *end == 0 && value > 0 && value <= INT32_MAX)
      out.processID = std::int32_t(value);
  }
  return out;
}

// Collects the answers to one source request; `loop` is there for the callback to wake the waiting
// caller.
struct SourceQuery {
  pa_threaded_mainloop* loop;
  std::vector<AudioSource> found;
};

// Runs once for each source and then with eol nonzero, which is negative on an error. Both endings
// wake the waiter, so an unknown name leaves `found` empty. `info` lives only for the call, so its
// description is stored instead.
void collectSource(pa_context*, const pa_source_info* info, int eol, void* userdata) {
  auto* q = static_cast<SourceQuery*>(userdata);
  if (!eol && info)
    q->found.push_back(describe(*info));
  if (eol)
    pa_threaded_mainloop_signal(q->loop, 0);
}

// Holds the loop's lock for a scope, so that early returns release it. Not for use in libpulse
// callbacks: they run on the loop's thread, where the lock is already held and must not be taken
// again.
class LoopLock {
public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }

private:
  pa_threaded_mainloop* loop_;
};

} // namespace

// Only the thread is started here; ensureConnected() reaches for the server at the first query or
// listener.
PulseAudioSystem::PulseAudioSystem(std::string server) : server_(std::move(server)) {
  loop_ = pa_threaded_mainloop_new();
  pa_threaded_mainloop_set_name(loop_, "orv-pulse");
  pa_threaded_mainloop_start(loop_);
}

PulseAudioSystem::~PulseAudioSystem() {
  // The context belongs to the loop, so it is released first, under the lock.
  pa_threaded_mainloop_lock(loop_);
  pulse::releaseContext(context_);
  pulse::releaseLoop(loop_);
}

PulseAudioSystem& PulseAudioSystem::shared() {
  // The instance is never deleted, so its destructor does not run at exit while other threads may
  // still use it.
  static PulseAudioSystem* instance = new PulseAudioSystem(); // lives for the run
  return *instance;
}

// Call with the loop's lock held. A context in any state but ready is replaced, so after a server
// restart the next query connects anew. The subscription belongs to the context and is therefore
// made again each time.
bool PulseAudioSystem::ensureConnected() {
  if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
    return true;
  pulse::releaseContext(context_);
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Orvindle");
  if (!context_)
    return false;
  bool ready = pulse::connectContext(loop_, context_, server_, pulse::kOperationTimeout);
  // Refused access is told apart from a server that cannot be reached, for accessGranted(). A
  // later successful connection clears it.
  accessDenied_ = !ready && pa_context_errno(context_) == PA_ERR_ACCESS;
  if (!ready)
    return false;
  // Installed only after the connection stands, so a failed attempt does not reach listeners
  // through this callback.
  pa_context_set_state_callback(context_, onContextState, this);
  pa_context_set_subscribe_callback(
      context_,
      [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        static_cast<PulseAudioSystem*>(self)->notifyListeners();
      },
      this);
  // Source events cover devices that come, go or change; server events cover a new default.
  // Recording streams that start or stop are not in the mask.
  pa_operation* op = pa_context_subscribe(
      context_, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
      nullptr, nullptr);
  pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout);
  return true;
}

void PulseAudioSystem::onContextState(pa_context* context, void* self) {
  auto* system = static_cast<PulseAudioSystem*>(self);
  pa_threaded_mainloop_signal(system->loop_, 0);
  // The server went away: what listeners show is gone with it.
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
    system->notifyListeners();
}

void PulseAudioSystem::notifyListeners() {
  // Listeners are called on a copy, without the mutex, so one may remove itself while it runs. One
  // removed by another thread after the copy can still get this call. The order is that of the
  // tokens, so of registration.
  std::map<int, Listener> copy;
  {
    std::lock_guard lock(listenersMutex_);
    copy = listeners_;
  }
  for (auto& [token, listener] : copy)
    listener();
}

// An empty list means either no sources or a failed query.
std::vector<AudioSource> PulseAudioSystem::sources() {
  LoopLock lock(loop_);
  if (!ensureConnected())
    return {};
  SourceQuery query{loop_, {}};
  pa_operation* op = pa_context_get_source_info_list(context_, collectSource, &query);
  if (!pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout))
    return {};
  return query.found;
}

// Call with the loop's lock held and the context connected. The server info callback comes once,
// without an eol, so it signals every time, even when `info` is null on an error.
std::optional<std::string> PulseAudioSystem::defaultName(bool sink) {
  struct Query {
    pa_threaded_mainloop* loop;
    bool sink;
    std::optional<std::string> name;
  } query{loop_, sink, std::nullopt};
  pa_operation* op = pa_context_get_server_info(
      context_,
      [](pa_context*, const pa_server_info* info, void* userdata) {
        auto* q = static_cast<Query*>(userdata);
        const char* name =
            info ? (q->sink ? info->default_sink_name : info->default_source_name) : nullptr;
        // An empty name counts as no default.
        if (name && *name)
          q->name = name;
        pa_threaded_mainloop_signal(q->loop, 0);
      },
      &query);
  if (!pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout))
    return std::nullopt;
  return query.name;
}

std::optional<std::string> PulseAudioSystem::defaultSourceName() {
  LoopLock lock(loop_);
  if (!ensureConnected())
    return std::nullopt;
  return defaultName(false);
}

// Two requests in turn: the name of the default sink, then its details. Needs the lock and a
// connection, as defaultName() does. `read` runs on the loop's thread, and its argument is valid
// only during the call, so it must copy what it keeps.
bool PulseAudioSystem::readDefaultSink(const std::function<void(const pa_sink_info&)>& read) {
  auto sink = defaultName(true);
  if (!sink)
    return false;
  struct Query {
    pa_threaded_mainloop* loop;
    const std::function<void(const pa_sink_info&)>* read;
    bool found = false;
  } query{loop_, &read};
  pa_operation* op = pa_context_get_sink_info_by_name(
      context_, sink->c_str(),
      [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto* q = static_cast<Query*>(userdata);
        if (!eol && info) {
          (*q->read)(*info);
          q->found = true;
        }
        if (eol)
          pa_threaded_mainloop_signal(q->loop, 0);
      },
      &query);
  pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout);
  return query.found;
}

std::optional<AudioSource> PulseAudioSystem::defaultOutputMonitor() {
  std::string monitorName;
  {
    // The scope ends the lock before source(), which takes it for itself. If no sink or monitor
    // was found the name stays empty, and source() answers that with nothing.
    LoopLock lock(loop_);
    if (!ensureConnected())
      return std::nullopt;
    readDefaultSink([&](const pa_sink_info& info) {
      if (info.monitor_source_name)
        monitorName = info.monitor_source_name;
    });
  }
  return source(monitorName);
}

namespace {

std::string portTypeName(const pa_sink_port_info* port) {
  // No active port gives an empty string, as opposed to "other" for a port of a type not listed
  // here.
  if (!port)
    return {};
  switch (port->type) {
  case PA_DEVICE_PORT_TYPE_HEADPHONES:
    return "headphones";
  case PA_DEVICE_PORT_TYPE_HEADSET:
    return "headset";
  case PA_DEVICE_PORT_TYPE_SPEAKER:
    return "speaker";
  case PA_DEVICE_PORT_TYPE_HDMI:
    return "hdmi";
  default:
    return "other";
  }
}

} // namespace

std::optional<AudioOutputDevice> PulseAudioSystem::defaultOutputDevice() {
  LoopLock lock(loop_);
  if (!ensureConnected())
    return std::nullopt;
  std::optional<AudioOutputDevice> found;
  readDefaultSink([&](const pa_sink_info& info) {
    AudioOutputDevice device;
    device.name = info.name ? info.name : "";
    if (const char* bus = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_BUS))
      device.bus = bus;
    device.activePortType = portTypeName(info.active_port);
    found = std::move(device);
  });
  return found;
}

std::optional<AudioSource> PulseAudioSystem::source(const std::string& name) {
  if (name.empty())
    return std::nullopt;
  LoopLock lock(loop_);
  if (!ensureConnected())
    return std::nullopt;
  SourceQuery query{loop_, {}};
  pa_operation* op =
      pa_context_get_source_info_by_name(context_, name.c_str(), collectSource, &query);
  pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout);
  // The wait's result is not looked at: an unknown name and a failed request both leave `found`
  // empty.
  if (query.found.empty())
    return std::nullopt;
  return query.found.front();
}

// False only when the server refused access. A server that is merely out of reach still gives
// true, so this does not tell whether a connection exists.
bool PulseAudioSystem::accessGranted() {
  LoopLock lock(loop_);
  ensureConnected();
  return !accessDenied_;
}

std::vector<AudioSourceOutput> PulseAudioSystem::sourceOutputs() {
  LoopLock lock(loop_);
  if (!ensureConnected())
    return {};
  // Monitors are told by their source, so the sources are read in the same pass.
  SourceQuery sources{loop_, {}};
  pa_operation* op = pa_context_get_source_info_list(context_, collectSource, &sources);
  if (!pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout))
    return {};
  struct Query {
    pa_threaded_mainloop* loop;
    std::vector<AudioSourceOutput> found;
  } query{loop_, {}};
  op = pa_context_get_source_output_info_list(
      context_,
      [](pa_context*, const pa_source_output_info* info, int eol, void* userdata) {
        auto* q = static_cast<Query*>(userdata);
        if (!eol && info)
          q->found.push_back(describeOutput(*info));
        if (eol)
          pa_threaded_mainloop_signal(q->loop, 0);
      },
      &query);
  if (!pulse::waitForOperation(loop_, context_, op, pulse::kOperationTimeout))
    return {};
  // Joins the two lists by index: an output with sourceIndex 3 takes isMonitor from the source
  // whose index is 3. If that source is not in the list, `fromMonitor` keeps its initial value.
  for (auto& output : query.found)
    for (const auto& source : sources.found)
      if (source.index == output.sourceIndex)
        output.fromMonitor = source.isMonitor;
  return query.found;
}

int PulseAudioSystem::addChangeListener(Listener listener) {
  int token;
  {
    // The mutex is released before the loop's lock is taken. notifyListeners() takes them the
    // other way round, mutex inside loop lock, so holding both here could deadlock. Registering
    // first also means that a change arriving right after the subscription finds the listener.
    std::lock_guard lock(listenersMutex_);
    token = nextToken_++;
    listeners_.emplace(token, std::move(listener));
  }
  LoopLock lock(loop_);
  // The token is valid even if this fails; the next query that connects also subscribes.
  ensureConnected(); // subscribes
  return token;
}

// Takes only the listeners' mutex, so it can be called from within a listener.
void PulseAudioSystem::removeChangeListener(int token) {
  std::lock_guard lock(listenersMutex_);
  listeners_.erase(token);
}

std::unique_ptr<AudioCapture> PulseAudioSystem::startCapture(const AudioSource& source,
                                                             BufferHandler handler,
                                                             AudioSystemFailure* failure) {
  // No lock is needed, as the capture shares only the server's name with this object. Without a
  // Monitor argument, start() refuses monitors.
  return PulseAudioCapture::start(server_, source.name, std::move(handler), failure);
}

std::unique_ptr<AudioCapture> PulseAudioSystem::startMonitorCapture(const AudioSource& monitor,
                                                                    BufferHandler handler,
                                                                    EndHandler ended,
                                                                    AudioSystemFailure* failure) {
  // Passing a Monitor, even one with an empty `ended`, is what makes start() accept monitors and
  // refuse microphones.
  return PulseAudioCapture::start(server_, monitor.name, std::move(handler), failure,
                                  PulseAudioCapture::Monitor{std::move(ended)});
}

} // namespace orv
