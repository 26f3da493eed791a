/*
 * Puts text on the Wayland clipboard and reads it back, with one background thread that owns the
 * connection once it is set up. The public methods do not send Wayland requests themselves: they
 * queue a function through Loop::call, wake the thread through an eventfd and wait a bounded time
 * for it to run. The listener callbacks run where events are dispatched and record offers, the
 * selection and our source in Loop under its mutex. That mutex is not recursive, so it must be
 * free whenever events are dispatched.
 */
#include "platform/paste/WlrDataControlPasteboard.h"

#include "base/Log.h"

#include "wlr-data-control-unstable-v1-client.h"
#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace orv {
namespace {

// The names applications ask for plain text by; Qt, GTK and XWayland each look for some.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                      "STRING", "TEXT"};
constexpr std::chrono::seconds kCallBound{2};
// Limits one whole transfer in either direction, not a single poll or write.
constexpr std::chrono::seconds kTransferBound{5};
// 16 << 20 is 16777216 bytes. The size is checked before each read, so a result can pass it by
// just under one 65536-byte buffer.
constexpr size_t kMaxRead = size_t(16) << 20;

bool isTextType(const std::string& type) {
  return std::any_of(std::begin(kTextTypes), std::end(kTextTypes),
                     [&](const char* t) { return type == t; });
}

// Writes `text` to a reader and closes its end, without holding the compositor's thread up; a
// reader that stops reading is given up after a bound.
void serveText(int fd, std::string text) {
  // The detached thread has its own copy of the text and owns `fd`; it touches nothing of Loop, so
  // it may outlive the pasteboard.
  std::thread([fd, text = std::move(text)] {
    size_t done = 0;
    const auto end = std::chrono::steady_clock::now() + kTransferBound;
    while (done < text.size() && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLOUT, 0};
      // Waiting in slices of 200 ms lets the loop look at the deadline again while the reader
      // takes nothing.
      if (poll(&p, 1, 200) <= 0)
        continue;
      const ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno != EAGAIN && errno != EINTR)
        break;
      if (n > 0)
        done += size_t(n);
    }
    // Closing is what marks the end of the text for the reader. With an empty text the loop above
    // is skipped and the reader sees the end at once.
    close(fd);
  }).detach();
}

} // namespace

// The Wayland objects are used by one thread at a time: the constructing thread in connect, then
// the loop's thread, then the thread in stop once it has joined the loop.
struct WlrDataControlPasteboard::Loop {
  wl_display* display = nullptr;
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  zwlr_data_control_device_v1* device = nullptr;
  // An eventfd that call and stop write to, so that run leaves its unbounded poll.
  int wake = -1;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<bool> alive{false};

  std::mutex mutex; // the queue and the fields below
  std::deque<std::function<void()>> queue;
  zwlr_data_control_source_v1* source = nullptr; // ours while it holds the selection
  std::string text;                              // what our source serves
  // The offer now on the clipboard, null when the clipboard is empty; it also has its entry in
  // `offers`.
  zwlr_data_control_offer_v1* selection = nullptr;
  // The types announced for each live offer. stop destroys offers by walking this map, so an offer
  // must leave it before it is destroyed elsewhere.
  std::map<zwlr_data_control_offer_v1*, std::set<std::string>> offers;
  std::vector<std::function<void()>> readers; // told at the next read of our source's text

  bool connect(const std::string& name);
  void run();
  // Runs `f` on the loop's thread and waits for it; false when the loop is gone or late.
  bool call(std::function<void()> f);
  void stop();
};

namespace {

using Loop = WlrDataControlPasteboard::Loop;

void offerMimeType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
  auto* loop = static_cast<Loop*>(data);
  std::lock_guard lock(loop->mutex);
  loop->offers[offer].insert(type);
}
const zwlr_data_control_offer_v1_listener kOfferListener{offerMimeType};

void deviceDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* loop = static_cast<Loop*>(data);
  {
    std::lock_guard lock(loop->mutex);
    // Creates an empty entry, so that an offer that never names a type is still found and
    // destroyed in stop.
    loop->offers[offer];
  }
  zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, loop);
}
void dropControlOffer(Loop* loop, zwlr_data_control_offer_v1* offer) {
  if (!offer)
    return;
  {
    std::lock_guard lock(loop->mutex);
    loop->offers.erase(offer);
  }
  zwlr_data_control_offer_v1_destroy(offer);
}
// A null offer means that nothing is on the clipboard. The offer it replaces is destroyed after
// the lock is released, because dropControlOffer takes the same mutex.
void deviceSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* loop = static_cast<Loop*>(data);
  zwlr_data_control_offer_v1* old = nullptr;
  {
    std::lock_guard lock(loop->mutex);
    old = std::exchange(loop->selection, offer);
  }
  dropControlOffer(loop, old);
}
// run sees the cleared flag at its next pass and ends; from then on call refuses new work.
void deviceFinished(void* data, zwlr_data_control_device_v1*) {
  static_cast<Loop*>(data)->alive = false;
}
void devicePrimarySelection(void* data, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
  dropControlOffer(static_cast<Loop*>(data), offer); // only the clipboard is ours to serve
}
const zwlr_data_control_device_v1_listener kDeviceListener{deviceDataOffer, deviceSelection,
                                                           deviceFinished, devicePrimarySelection};

// A type outside kTextTypes, or a source that is no longer the current one, gets an empty text,
// and the waiting readers stay for a later request. The readers are swapped out under the lock and
// called without it, so one that calls whenRead again lands in the new list and waits for the next
// read.
void sourceSend(void* data, zwlr_data_control_source_v1* source, const char* type, int32_t fd) {
  auto* loop = static_cast<Loop*>(data);
  std::string text;
  std::vector<std::function<void()>> readers;
  {
    std::lock_guard lock(loop->mutex);
    if (source == loop->source && isTextType(type)) {
      text = loop->text;
      readers.swap(loop->readers);
    }
  }
  serveText(fd, std::move(text));
  for (auto& then : readers)
    then();
}
void sourceCancelled(void* data, zwlr_data_control_source_v1* source) {
  auto* loop = static_cast<Loop*>(data);
  {
    std::lock_guard lock(loop->mutex);
    // When setString replaces our own earlier source, the cancellation of the old one can arrive
    // with `source` already set to the new one. The comparison keeps the new one in place.
    if (loop->source == source)
      loop->source = nullptr; // another application's selection now
  }
  zwlr_data_control_source_v1_destroy(source);
}
const zwlr_data_control_source_v1_listener kSourceListener{sourceSend, sourceCancelled};

// Binds the first seat announced and the data-control manager. The manager's version is capped at
// 2: a compositor with version 1 gets 1, one with version 3 gets 2.
void controlGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  auto* loop = static_cast<Loop*>(data);
  if (!loop->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
    loop->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
    loop->manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_data_control_manager_v1_interface, std::min(version, 2u)));
}
void controlGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kControlRegistryListener{controlGlobal, controlGlobalRemove};

} // namespace

// Runs before the loop's thread exists, so it may dispatch events itself. On failure it leaves
// what it has made so far for stop to release.
bool Loop::connect(const std::string& name) {
  display = wl_display_connect(name.empty() ? nullptr : name.c_str());
  if (!display)
    return false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kControlRegistryListener, this);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  if (!seat || !manager)
    return false;
  device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
  zwlr_data_control_device_v1_add_listener(device, &kDeviceListener, this);
  // The first round trip delivered the globals; this one brings in the selection that already
  // exists, so that string can read it from the start.
  if (wl_display_roundtrip(display) < 0)
    return false;
  // Non-blocking, because run reads it until it is empty and would otherwise hang on the second
  // read.
  wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  alive = wake >= 0;
  return alive;
}

void Loop::run() {
  while (!stopping && alive) {
    // wl_display_prepare_read fails while events are still queued, so they are dispatched until it
    // succeeds. After that, each pass must either read the events or cancel the read.
    while (wl_display_prepare_read(display) != 0)
      wl_display_dispatch_pending(display);
    // Requests are only buffered until a flush; without it the thread could sleep on an answer to
    // something it never sent.
    wl_display_flush(display);
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {wake, POLLIN, 0}};
    // After an interrupted poll both revents are still 0, so the pass cancels its read and goes on
    // as if only woken.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) {
      wl_display_cancel_read(display);
      break;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0)
        break;
    } else {
      wl_display_cancel_read(display);
    }
    if (fds[0].revents & (POLLERR | POLLHUP))
      break;
    if (wl_display_dispatch_pending(display) < 0)
      break;
    uint64_t count;
    while (read(wake, &count, sizeof count) > 0) {
    }
    // The queue is taken after the eventfd is drained. call pushes before it writes, so work that
    // misses this swap still has its wake-up pending. The functions run without the lock because
    // they take it themselves.
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex);
      work.swap(queue);
    }
    for (auto& f : work)
      f();
  }
  alive = false;
}

// Must not be called on the loop's own thread: it would wait for itself until kCallBound ran out.
// The promise is shared with the queued function so that it outlives a caller that has stopped
// waiting.
bool Loop::call(std::function<void()> f) {
  if (!alive)
    return false;
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ready = done->get_future();
  {
    std::lock_guard lock(mutex);
    queue.push_back([f = std::move(f), done] {
      f();
      done->set_value();
    });
  }
  const uint64_t one = 1;
  if (write(wake, &one, sizeof one) < 0)
    return false;
  return ready.wait_for(kCallBound) == std::future_status::ready;
}

// Also cleans up after a connect that failed halfway, hence the check on each member. The thread
// is joined before anything is destroyed, and the display is disconnected last because the other
// objects belong to it.
void Loop::stop() {
  stopping = true;
  if (wake >= 0) {
    const uint64_t one = 1;
    (void)!write(wake, &one, sizeof one);
  }
  if (thread.joinable())
    thread.join();
  for (auto& [offer, types] : offers)
    zwlr_data_control_offer_v1_destroy(offer);
  offers.clear();
  if (source)
    zwlr_data_control_source_v1_destroy(source);
  if (device)
    zwlr_data_control_device_v1_destroy(device);
  if (manager)
    zwlr_data_control_manager_v1_destroy(manager);
  if (seat)
    wl_seat_destroy(seat);
  if (display)
    wl_display_disconnect(display);
  if (wake >= 0)
    close(wake);
}

WlrDataControlPasteboard::WlrDataControlPasteboard(std::string displayName)
    : loop_(std::make_unique<Loop>()) {
  if (!loop_->connect(displayName)) {
    Log::line("AutoPaste", "This compositor offers no wlr data-control clipboard");
    // With no thread started, setString only logs, string returns nullopt and whenRead calls back
    // at once.
    loop_->alive = false;
    return;
  }
  loop_->thread = std::thread([loop = loop_.get()] { loop->run(); });
}

WlrDataControlPasteboard::~WlrDataControlPasteboard() {
  loop_->stop();
}

bool WlrDataControlPasteboard::isAvailable() {
  return loop_->alive;
}

// The source replaced here is not destroyed here; sourceCancelled does that when the compositor
// cancels it.
void WlrDataControlPasteboard::setString(const std::string& text) {
  Loop* loop = loop_.get();
  const bool taken = loop->call([loop, text] {
    zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(loop->manager);
    for (const char* type : kTextTypes)
      zwlr_data_control_source_v1_offer(source, type);
    zwlr_data_control_source_v1_add_listener(source, &kSourceListener, loop);
    {
      // Source and text change together, before the selection is set, so that a request arriving
      // during the round trip finds the new text. The lock ends before that round trip, whose
      // callbacks take it too.
      std::lock_guard lock(loop->mutex);
      loop->source = source;
      loop->text = text;
    }
    zwlr_data_control_device_v1_set_selection(loop->device, source);
    wl_display_roundtrip(loop->display); // the compositor holds the new selection now
  });
  if (!taken)
    Log::line("AutoPaste", "The compositor did not take the clipboard");
}

// With the connection gone no read could be noticed, so `then` runs at once on the caller's
// thread. Otherwise it stays registered across later setString calls until our text is next asked
// for.
void WlrDataControlPasteboard::whenRead(std::function<void()> then) {
  Loop* loop = loop_.get();
  if (!loop->alive)
    return then();
  std::lock_guard lock(loop->mutex);
  loop->readers.push_back(std::move(then));
}

std::optional<std::string> WlrDataControlPasteboard::string() const {
  Loop* loop = loop_.get();
  {
    std::lock_guard lock(loop->mutex);
    // Our own text is returned directly, without a transfer, and so does not set off the whenRead
    // callbacks.
    if (loop->source)
      return loop->text;
  }
  int fds[2] = {-1, -1};
  bool asked = false;
  if (pipe2(fds, O_CLOEXEC) != 0)
    return std::nullopt;
  const bool ran = loop->call([loop, &fds, &asked] {
    std::lock_guard lock(loop->mutex);
    if (!loop->selection)
      return;
    const auto& types = loop->offers[loop->selection];
    // The order of kTextTypes decides: an offer with STRING and text/plain is read as text/plain,
    // which stands earlier in the list.
    for (const char* type : kTextTypes)
      if (types.count(type)) {
        zwlr_data_control_offer_v1_receive(loop->selection, type, fds[1]);
        wl_display_flush(loop->display);
        asked = true;
        return;
      }
  });
  // Our copy of the write end must go before reading: as long as it is open, the read below never
  // reports the end of the text.
  close(fds[1]);
  std::optional<std::string> text;
  if (ran && asked) {
    // From here an empty string means that the other application sent no bytes, while nullopt
    // means that no text was on offer or the transfer failed.
    text.emplace();
    const auto end = std::chrono::steady_clock::now() + kTransferBound;
    char buffer[65536];
    while (std::chrono::steady_clock::now() < end && text->size() < kMaxRead) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0)
        continue;
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n == 0)
        break;
      if (n < 0 && errno != EINTR && errno != EAGAIN) {
        // A real read error discards the part already received, so a broken transfer does not pass
        // for a short text.
        text.reset();
        break;
      }
      if (n > 0)
        text->append(buffer, size_t(n));
    }
  }
  close(fds[0]);
  return text;
}

} // namespace orv
