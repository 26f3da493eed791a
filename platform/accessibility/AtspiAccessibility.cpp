/*
 * Reads and edits other applications' widgets through libatspi, which is used on one worker thread
 * only. Public methods unwrap the element on the caller's thread, post a job to the worker and
 * wait a bounded time, falling back to a "no" answer. Jobs that look for an application first make
 * sure libatspi is initialised, and the elements they find carry a reference that is given back on
 * the same thread. withRequestTimeout runs a whole group of reads as a single job under another
 * time-out.
 */
#include "platform/accessibility/AtspiAccessibility.h"

#include "base/Log.h"
#include "platform/accessibility/AccessibilityBus.h"
#include "platform/accessibility/AtspiRoles.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <atspi/atspi.h>
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds one request to an application, while kCallBound bounds a caller's wait for its whole job,
// queueing included. A job may make several requests, so the wait can end first.
constexpr int kRequestMilliseconds = 1000;
constexpr auto kCallBound = std::chrono::milliseconds(2000);
// Counts objects visited, not levels of the tree.
constexpr int kMostNodes = 4000; // a focused field deeper than this is not looked for

} // namespace

// The thread that owns libatspi. Jobs run in order; between them the thread's main context
// dispatches AT-SPI's own messages (applications coming and going).
struct AtspiAccessibility::Worker : std::enable_shared_from_this<Worker> {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::thread thread;
  GMainContext* context = nullptr;
  // Stays false after a failed attempt, so the next job that needs libatspi tries again.
  bool atspiReady = false; // on the thread only

  // Separate from construction because shared_from_this needs a shared_ptr that already owns the
  // worker. The thread's own share keeps the worker alive until run() returns.
  void start() {
    thread = std::thread([self = shared_from_this()] { self->run(); });
  }
  // Waits for the job in progress to end. It must be called from another thread, since a thread
  // cannot join itself.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
      thread.join();
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      if (stopping)
        return;
      jobs.push_back(std::move(job));
    }
    wake.notify_all();
  }
  void run() {
    context = g_main_context_new();
    g_main_context_push_thread_default(context);
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        // The wait ends after 100 ms even without a job, so AT-SPI messages are dispatched about
        // ten times a second while the queue is idle.
        wake.wait_for(lock, std::chrono::milliseconds(100),
                      [&] { return stopping || !jobs.empty(); });
        if (stopping)
          break;
        if (!jobs.empty()) {
          job = std::move(jobs.front());
          jobs.pop_front();
        }
      }
      // FALSE makes each iteration return at once when nothing is pending, so a waiting job is not
      // held up by an idle context.
      while (g_main_context_iteration(context, FALSE)) {
      }
      // Runs without the mutex, because a job may itself post: dropping an AtspiElement on this
      // thread queues its release.
      if (job)
        job();
    }
    g_main_context_pop_thread_default(context);
    // libatspi keeps its connection for the process; the context stays referenced by it.
  }

  bool onThread() const { return std::this_thread::get_id() == thread.get_id(); }

  // Runs `job` on the thread and waits for it within the call bound; `otherwise` after that.
  // On the thread itself (reads inside withRequestTimeout) the job runs at once.
  template <class R> R call(std::function<R()> job, R otherwise) {
    // A job that queued another and waited for it would block the only thread able to run it, and
    // would get `otherwise` after the full bound.
    if (onThread())
      return job();
    // Shared because std::function needs a copyable closure and a promise can only be moved. It
    // also lets a late job store its result after the caller has left.
    auto promise = std::make_shared<std::promise<R>>();
    auto future = promise->get_future();
    post([promise, job = std::move(job)] { promise->set_value(job()); });
    // Giving up does not cancel the job. It stays queued or goes on running, so it must own what
    // it uses, and a false from an edit does not prove that the text stayed unchanged.
    if (future.wait_for(kCallBound) != std::future_status::ready)
      return otherwise;
    return future.get();
  }

  // On the thread: the session bus answers for org.a11y.Bus. Never initialises libatspi
  // without it (libatspi gives up loudly when it cannot reach its bus).
  static std::optional<bool> busEnabled() {
    return AccessibilityBus::enabled(kRequestMilliseconds);
  }

  bool ensureAtspi() {
    if (atspiReady)
      return true;
    // Tests whether there was an answer, not what it was: a bus that reports accessibility as off
    // still passes, and only none stops here.
    if (!busEnabled())
      return false;
    // Comes before atspi_init so that libatspi attaches to the context which run() dispatches.
    atspi_set_main_context(context);
    setRequestTimeout(kRequestMilliseconds);
    if (atspi_init() > 1) // 0: done now, 1: done before
      return false;
    atspiReady = true;
    return true;
  }

  // libatspi has one time-out for the whole process; only this thread uses libatspi.
  static void setRequestTimeout(int milliseconds) { atspi_set_timeout(milliseconds, milliseconds); }
};

namespace {

// An AT-SPI object; released on the layer's thread.
struct AtspiElement final : AccessibilityElement {
  // Takes over the caller's reference to `o` without adding one, so whoever creates an element
  // must not unref the object afterwards.
  AtspiElement(AtspiAccessible* o, std::weak_ptr<AtspiAccessibility::Worker> w)
      : object(o), worker(std::move(w)) {}
  ~AtspiElement() override {
    // The last holder may be on any thread, so the unref is posted. Jobs run in order, so it comes
    // after those already queued for this object; this is why they can capture the bare pointer.
    if (auto w = worker.lock())
      w->post([o = object] { g_object_unref(o); });
  }
  AtspiAccessible* object;
  // Weak, so an element kept after the layer is gone does not keep the worker alive.
  std::weak_ptr<AtspiAccessibility::Worker> worker;
};

AtspiAccessible* objectOf(const AccessibilityElement& element) {
  // An element made by another implementation gives nullptr, which the public methods answer with
  // their "no" value.
  auto* e = dynamic_cast<const AtspiElement*>(&element);
  return e ? e->object : nullptr;
}

bool hasState(AtspiAccessible* object, AtspiStateType state) {
  AtspiStateSet* set = atspi_accessible_get_state_set(object);
  if (!set)
    return false;
  const bool has = atspi_state_set_contains(set, state);
  g_object_unref(set);
  return has;
}

bool isPassword(AtspiAccessible* object) {
  GError* error = nullptr;
  const AtspiRole role = atspi_accessible_get_role(object, &error);
  g_clear_error(&error);
  return role == ATSPI_ROLE_PASSWORD_TEXT;
}

// Runs `edit` on the object's editable text; false without one, or for a password field.
template <class F> bool withEditableText(AtspiAccessible* object, F edit) {
  // The interface comes back as a new reference, released below on both the password path and the
  // edited one.
  AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(object);
  if (!editable)
    return false;
  bool done = false;
  if (!isPassword(object)) {
    GError* error = nullptr;
    done = edit(editable, &error);
    g_clear_error(&error);
  }
  g_object_unref(editable);
  return done;
}

// Runs `read` on the object's text, never a password field's; none without a text.
template <class R, class F> std::optional<R> withText(AtspiAccessible* object, F read) {
  // Asked before the text interface is fetched, so `read` never runs on a password field. Every
  // text, count, range and selection read passes through here.
  if (isPassword(object))
    return std::nullopt;
  AtspiText* text = atspi_accessible_get_text_iface(object);
  if (!text)
    return std::nullopt;
  std::optional<R> out = read(text);
  g_object_unref(text);
  return out;
}

// The characters [start, end) of a text; none on an error.
std::optional<std::string> charactersOf(AtspiText* text, int start, int end) {
  GError* error = nullptr;
  gchar* value = atspi_text_get_text(text, start, end, &error);
  g_clear_error(&error);
  if (!value)
    return std::nullopt;
  std::string out(value);
  g_free(value);
  return out;
}

std::optional<int> characterCountOf(AtspiText* text) {
  GError* error = nullptr;
  const int count = atspi_text_get_character_count(text, &error);
  // The error, not the number, tells a failure from an empty field: an empty field gives 0, a
  // failed request gives none.
  const bool failed = error != nullptr;
  g_clear_error(&error);
  return failed ? std::nullopt : std::optional(count);
}

// The deepest focused object below `root` (itself included), walked depth first through
// showing objects; a new reference, or nullptr.
AtspiAccessible* focusedBelow(AtspiAccessible* root, int& budget, Clock::time_point deadline) {
  // The budget is shared by the whole walk through the reference, so it limits the total: 4000
  // lets 4000 objects be examined. The deadline is checked between objects, and a request already
  // under way can overrun it.
  if (--budget < 0 || Clock::now() > deadline)
    return nullptr;
  // Checked before the children, so the first focused object met from the top is returned and
  // nothing below it is searched.
  if (hasState(root, ATSPI_STATE_FOCUSED))
    return static_cast<AtspiAccessible*>(g_object_ref(root));
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(root, &error);
  if (error) {
    g_clear_error(&error);
    return nullptr;
  }
  for (int i = 0; i < count && budget > 0; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, &error);
    // Cleared after each request because GLib expects a null error on entry; one unreadable child
    // does not end the walk.
    g_clear_error(&error);
    if (!child)
      continue;
    AtspiAccessible* found = nullptr;
    // Hidden subtrees are skipped to save requests. A child that reports focus is entered even
    // when it does not report itself as showing.
    if (hasState(child, ATSPI_STATE_SHOWING) || hasState(child, ATSPI_STATE_FOCUSED))
      found = focusedBelow(child, budget, deadline);
    // Safe for `found` even when it is this child, since focusedBelow returns a reference of its
    // own.
    g_object_unref(child);
    if (found)
      return found;
  }
  return nullptr;
}

// Looks only at the application's direct children, where its top-level windows are, and stops at
// the first active one.
bool hasActiveWindow(AtspiAccessible* app) {
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(app, &error);
  g_clear_error(&error);
  for (int i = 0; i < count; ++i) {
    AtspiAccessible* window = atspi_accessible_get_child_at_index(app, i, &error);
    g_clear_error(&error);
    if (!window)
      continue;
    const bool active = hasState(window, ATSPI_STATE_ACTIVE);
    g_object_unref(window);
    if (active)
      return true;
  }
  return false;
}

// The application's top-level element with the ACTIVE state: a frame or window first, else any
// other (a dialog; a plain Qt widget window is a filler); a new reference, or nullptr.
AtspiAccessible* activeWindowOf(AtspiAccessible* app) {
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(app, &error);
  g_clear_error(&error);
  AtspiAccessible* other = nullptr;
  for (int i = 0; i < count; ++i) {
    AtspiAccessible* window = atspi_accessible_get_child_at_index(app, i, &error);
    g_clear_error(&error);
    if (!window)
      continue;
    if (!hasState(window, ATSPI_STATE_ACTIVE)) {
      g_object_unref(window);
      continue;
    }
    const AtspiRole role = atspi_accessible_get_role(window, &error);
    g_clear_error(&error);
    // A frame or window wins even when another active element came first. With an active dialog at
    // index 0 and an active frame at index 1, the dialog is kept in `other`, then released here,
    // and the frame is returned.
    if (role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW) {
      if (other)
        g_object_unref(other);
      return window;
    }
    // Only the first active element of another role is kept; later ones give their reference back.
    if (other)
      g_object_unref(window);
    else
      other = window;
  }
  return other;
}

// The application to look in: the one of `pid`, else one with an active window.
AtspiAccessible* frontApplication(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop)
    return nullptr;
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(desktop, &error);
  g_clear_error(&error);
  AtspiAccessible* chosen = nullptr;
  // The first pass compares process identifiers, the second looks for an active window and matches
  // only when `pid` is not positive. A pid of 1234 that no application has therefore gives
  // nullptr, while 0 matches nothing in the first pass and takes the first application with an
  // active window in the second.
  for (int pass = 0; pass < 2 && !chosen; ++pass)
    for (int i = 0; i < count && !chosen; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
      g_clear_error(&error);
      if (!app)
        continue;
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE); // states change without events
      const int appPid = int(atspi_accessible_get_process_id(app, &error));
      g_clear_error(&error);
      const bool match = pass == 0 ? pid > 0 && appPid == pid : pid <= 0 && hasActiveWindow(app);
      // Keeps the child's reference, which passes to the caller; both loops end because `chosen`
      // is now set.
      if (match)
        chosen = app;
      else
        g_object_unref(app);
    }
  g_object_unref(desktop);
  return chosen;
}

} // namespace

AtspiAccessibility::AtspiAccessibility(Options options)
    : worker_(std::make_shared<Worker>()), options_(std::move(options)) {
  worker_->start();
}

AtspiAccessibility::~AtspiAccessibility() {
  worker_->stop();
}

bool AtspiAccessibility::hasXTest() {
  // Opens the display named by the environment just for this query, so without an X display the
  // answer is false.
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool has = XTestQueryExtension(display, &event, &error, &major, &minor);
  XCloseDisplay(display);
  return has;
}

bool AtspiAccessibility::isTrusted() {
  // The result is kept for the object's lifetime, while the bus is asked again on every call
  // because accessibility can be switched on later.
  std::call_once(xtestChecked_, [this] { xtest_ = hasXTest(); }); // the display stays the same
  if (!xtest_)
    return false;
  // No answer from the bus counts the same as accessibility being off.
  return worker_->call<bool>([] { return Worker::busEnabled().value_or(false); }, false);
}

void AtspiAccessibility::requestTrust() {
  // Posted without waiting, so the caller learns nothing here. A failure is only logged, and
  // success shows in a later isTrusted().
  worker_->post([] {
    std::string error;
    if (!AccessibilityBus::enable(kRequestMilliseconds, &error))
      Log::line("AutoPaste", "Accessibility could not be turned on: " + error);
  });
}

AccessibilityElementRef AtspiAccessibility::focusedElement() {
  return focusedObject(false);
}

AccessibilityElementRef AtspiAccessibility::focusedUIElement() {
  return focusedObject(true);
}

AccessibilityElementRef AtspiAccessibility::focusedObject(bool withPassword) {
  // Runs on the caller's thread, before the job is posted. Without a `frontProcess` the identifier
  // is 0, which makes frontApplication go by the active window.
  const int pid = options_.frontProcess ? options_.frontProcess() : 0;
  // This process answers accessibility requests on its main thread, which may be the one
  // waiting here: its own windows are never looked into.
  if (pid == int(::getpid()))
    return nullptr;
  // The job captures a weak pointer so that a closure waiting in the worker's own queue does not
  // own that worker.
  std::weak_ptr<Worker> weak = worker_;
  return worker_->call<AccessibilityElementRef>(
      [weak, pid, withPassword]() -> AccessibilityElementRef {
        auto worker = weak.lock();
        if (!worker || !worker->ensureAtspi())
          return nullptr;
        AtspiAccessible* app = frontApplication(pid);
        if (!app)
          return nullptr;
        int budget = kMostNodes;
        // The walk may last half of the call bound, which leaves time for finding the application
        // and for a last slow request.
        AtspiAccessible* focused = focusedBelow(
            app, budget, Clock::now() + std::chrono::milliseconds(kRequestMilliseconds));
        g_object_unref(app);
        if (!focused)
          return nullptr;
        if (!withPassword && isPassword(focused)) { // never read, never written
          g_object_unref(focused);
          return nullptr;
        }
        // The reference from focusedBelow moves into the element. If the caller has stopped
        // waiting, the element is dropped with the promise and its release is posted as usual.
        return std::make_shared<AtspiElement>(focused, weak);
      },
      nullptr);
}

std::optional<int> AtspiAccessibility::processIdentifier(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<int>>(
      [object]() -> std::optional<int> {
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(object, &error);
        // Failure is read from the error, so no number has to stand for "unknown".
        const bool failed = error != nullptr;
        g_clear_error(&error);
        if (failed)
          return std::nullopt;
        return int(pid);
      },
      std::nullopt);
}

std::optional<std::int64_t>
AtspiAccessibility::characterCount(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<std::int64_t>>(
      [object] {
        return withText<std::int64_t>(object, [](AtspiText* text) -> std::optional<std::int64_t> {
          const auto count = characterCountOf(text);
          return count ? std::optional<std::int64_t>(*count) : std::nullopt;
        });
      },
      std::nullopt);
}

std::optional<std::string> AtspiAccessibility::textRange(const AccessibilityElement& element,
                                                         std::int64_t start, std::int64_t end) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<std::string>>(
      [object, start, end] {
        // libatspi takes int offsets, so `start` and `end` must fit one.
        return withText<std::string>(
            object, [&](AtspiText* text) { return charactersOf(text, int(start), int(end)); });
      },
      std::nullopt);
}

std::optional<Accessibility::Selection>
AtspiAccessibility::selection(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<Selection>>(
      [object] {
        return withText<Selection>(object, [](AtspiText* text) -> std::optional<Selection> {
          GError* error = nullptr;
          std::optional<Selection> found;
          if (atspi_text_get_n_selections(text, &error) > 0 && !error)
            if (AtspiRange* range = atspi_text_get_selection(text, 0, &error)) {
              // Turns an end offset into a length: a selection from 5 to 9 becomes start 5, length
              // 4.
              found = Selection{range->start_offset, range->end_offset - range->start_offset};
              g_free(range);
            }
          g_clear_error(&error);
          // Reached without a selection or when reading it failed. A caret at 12 gives start 12,
          // length 0, and only a failed caret request leaves the result empty.
          if (!found) {
            const int caret = atspi_text_get_caret_offset(text, &error);
            if (!error)
              found = Selection{caret, 0};
            g_clear_error(&error);
          }
          return found;
        });
      },
      std::nullopt);
}

bool AtspiAccessibility::isTextEditable(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return false;
  return worker_->call<bool>(
      [object] {
        // Having the interface is not enough: widgets can offer it while read-only, so the
        // EDITABLE state is asked for as well.
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(object);
        if (!editable)
          return false;
        g_object_unref(editable);
        return hasState(object, ATSPI_STATE_EDITABLE) && !isPassword(object);
      },
      false);
}

std::optional<std::string> AtspiAccessibility::text(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<std::string>>(
      [object] {
        return withText<std::string>(object, [](AtspiText* text) -> std::optional<std::string> {
          const auto count = characterCountOf(text);
          // Needs two requests, the count and then the characters. Text typed in between is cut
          // off at the earlier count.
          return count ? charactersOf(text, 0, *count) : std::nullopt;
        });
      },
      std::nullopt);
}

bool AtspiAccessibility::deleteText(const AccessibilityElement& element, int start, int end) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return false;
  return worker_->call<bool>(
      [object, start, end] {
        // The inner closure may capture by reference because withEditableText calls it before
        // returning; the outer one copies, since it can outlive the caller's wait.
        return withEditableText(object, [&](AtspiEditableText* editable, GError** error) {
          return bool(atspi_editable_text_delete_text(editable, start, end, error));
        });
      },
      false);
}

bool AtspiAccessibility::insertText(const AccessibilityElement& element, int position,
                                    const std::string& text) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return false;
  // `text` is copied into the job, because the caller's string may be gone by the time a late job
  // runs.
  return worker_->call<bool>(
      [object, position, text] {
        return withEditableText(object, [&](AtspiEditableText* editable, GError** error) {
          return bool(atspi_editable_text_insert_text(editable, position, text.c_str(),
                                                      int(text.size()), error));
        });
      },
      false);
}

AccessibilityElementRef AtspiAccessibility::focusedWindow(int processIdentifier) {
  // Zero and negative identifiers are refused here, as frontApplication would otherwise pick
  // whichever application has an active window.
  if (processIdentifier <= 0 || processIdentifier == int(::getpid()))
    return nullptr;
  std::weak_ptr<Worker> weak = worker_;
  return worker_->call<AccessibilityElementRef>(
      [weak, processIdentifier]() -> AccessibilityElementRef {
        auto worker = weak.lock();
        if (!worker || !worker->ensureAtspi())
          return nullptr;
        AtspiAccessible* app = frontApplication(processIdentifier);
        if (!app)
          return nullptr;
        AtspiAccessible* window = activeWindowOf(app);
        // The window holds its own reference, so the application's can go before the result is
        // checked.
        g_object_unref(app);
        if (!window)
          return nullptr;
        return std::make_shared<AtspiElement>(window, weak);
      },
      nullptr);
}

AccessibilityRole AtspiAccessibility::role(const AccessibilityElement& element) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return AccessibilityRole::other;
  return worker_->call<AccessibilityRole>(
      [object] {
        GError* error = nullptr;
        const AtspiRole role = atspi_accessible_get_role(object, &error);
        const bool failed = error != nullptr;
        g_clear_error(&error);
        return failed ? AccessibilityRole::other : roleFromAtspi(unsigned(role));
      },
      AccessibilityRole::other);
}

std::vector<AccessibilityElementRef>
AtspiAccessibility::children(const AccessibilityElement& element, size_t limit) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return {};
  std::weak_ptr<Worker> weak = worker_;
  return worker_->call<std::vector<AccessibilityElementRef>>(
      [object, limit, weak] {
        std::vector<AccessibilityElementRef> out;
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(object, &error);
        if (error) {
          g_clear_error(&error);
          return out;
        }
        // The limit counts children returned, not indexes tried. With a limit of 3 and an
        // unreadable child at index 1, the result holds those at 0, 2 and 3; a limit of 0 gives an
        // empty list.
        for (int i = 0; i < count && out.size() < limit; ++i) {
          AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
          g_clear_error(&error);
          if (child)
            out.push_back(std::make_shared<AtspiElement>(child, weak));
        }
        return out;
      },
      {});
}

std::vector<AccessibilityElementRef> AtspiAccessibility::applicationWindows(int processIdentifier) {
  if (processIdentifier <= 0 || processIdentifier == int(::getpid()))
    return {};
  std::weak_ptr<Worker> weak = worker_;
  return worker_->call<std::vector<AccessibilityElementRef>>(
      [weak, processIdentifier] {
        std::vector<AccessibilityElementRef> out;
        auto worker = weak.lock();
        if (!worker || !worker->ensureAtspi())
          return out;
        AtspiAccessible* app = frontApplication(processIdentifier);
        if (!app)
          return out;
        GError* error = nullptr;
        const int count = atspi_accessible_get_child_count(app, &error);
        g_clear_error(&error);
        for (int i = 0; i < count; ++i) {
          AtspiAccessible* child = atspi_accessible_get_child_at_index(app, i, &error);
          g_clear_error(&error);
          if (!child)
            continue;
          const AtspiRole role = atspi_accessible_get_role(child, &error);
          g_clear_error(&error);
          // Each child's reference either moves into an element or is released, so none is left
          // over. Unlike activeWindowOf, this does not ask for the ACTIVE state.
          if (role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_DIALOG)
            out.push_back(std::make_shared<AtspiElement>(child, weak));
          else
            g_object_unref(child);
        }
        g_object_unref(app);
        return out;
      },
      {});
}

std::optional<std::string> AtspiAccessibility::description(const AccessibilityElement& element) {
  return readText(element, &atspi_accessible_get_description);
}

std::optional<std::string> AtspiAccessibility::name(const AccessibilityElement& element) {
  return readText(element, &atspi_accessible_get_name);
}

std::optional<std::string> AtspiAccessibility::readText(const AccessibilityElement& element,
                                                        TextGetter get) {
  // Serves both name() and description(), whose libatspi getters share a signature and return a
  // string to be freed. An empty string is passed on as it is, not turned into none.
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<std::string>>(
      [object, get]() -> std::optional<std::string> {
        GError* error = nullptr;
        gchar* value = get(object, &error);
        g_clear_error(&error);
        if (!value)
          return std::nullopt;
        std::string out(value);
        g_free(value);
        return out;
      },
      std::nullopt);
}

std::optional<std::string>
AtspiAccessibility::documentAttribute(const AccessibilityElement& element,
                                      const std::string& attribute) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return std::nullopt;
  return worker_->call<std::optional<std::string>>(
      [object, attribute]() -> std::optional<std::string> {
        AtspiDocument* document = atspi_accessible_get_document_iface(object);
        if (!document)
          return std::nullopt;
        GError* error = nullptr;
        // A writable copy, since libatspi takes the attribute's name as a non-const pointer.
        std::string key = attribute;
        gchar* value = atspi_document_get_document_attribute_value(document, key.data(), &error);
        g_clear_error(&error);
        g_object_unref(document);
        if (!value)
          return std::nullopt;
        std::string out(value);
        g_free(value);
        // An empty value becomes none, so callers need not tell a missing attribute from a blank
        // one.
        if (out.empty())
          return std::nullopt;
        return out;
      },
      std::nullopt);
}

bool AtspiAccessibility::withRequestTimeout(std::chrono::milliseconds requestTimeout,
                                            const std::function<void()>& reads) {
  const int milliseconds = int(requestTimeout.count());
  // Holds `reads` by reference, which is sound only because this method does not return while the
  // reads can still run.
  auto timed = [this, milliseconds, &reads] {
    const bool ready = worker_->ensureAtspi();
    if (ready)
      Worker::setRequestTimeout(milliseconds);
    // Runs even when libatspi is not ready, since the caller is promised that its reads ran; only
    // the time-out changes are skipped.
    reads();
    if (ready)
      Worker::setRequestTimeout(kRequestMilliseconds);
  };
  // A nested call is already on the worker, where waiting for a posted job would block the queue.
  if (worker_->onThread()) {
    timed();
    return true;
  }
  // The reads use the caller's state: once started they are waited for to the end (they are
  // bounded by their own time-outs); not started within the call bound, they never start.
  struct Run {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, done = false, abandoned = false;
  };
  // Shared with the job, which may reach its check after this method has returned false and its
  // locals are gone.
  auto run = std::make_shared<Run>();
  worker_->post([run, timed] {
    {
      std::lock_guard lock(run->mutex);
      // `abandoned` and `started` are set and tested under one mutex, so either the caller gives
      // up first and the reads never start, or they start and the caller sees it.
      if (run->abandoned)
        return;
      run->started = true;
    }
    // Ends the caller's bounded wait; the wait for `done` that follows has no limit.
    run->changed.notify_all();
    timed();
    {
      std::lock_guard lock(run->mutex);
      run->done = true;
    }
    run->changed.notify_all();
  });
  std::unique_lock lock(run->mutex);
  // The wait releases the mutex while blocked and holds it again on return, so no start can slip
  // in before `abandoned` is set.
  if (!run->changed.wait_for(lock, kCallBound, [&] { return run->started; })) {
    run->abandoned = true;
    return false;
  }
  run->changed.wait(lock, [&] { return run->done; });
  return true;
}

bool AtspiAccessibility::setCaretOffset(const AccessibilityElement& element, int offset) {
  AtspiAccessible* object = objectOf(element);
  if (!object)
    return false;
  return worker_->call<bool>(
      [object, offset] {
        // Uses the text interface, not the editable one, because the caret belongs to the former.
        AtspiText* text = atspi_accessible_get_text_iface(object);
        if (!text)
          return false;
        GError* error = nullptr;
        const bool done = atspi_text_set_caret_offset(text, offset, &error);
        g_clear_error(&error);
        g_object_unref(text);
        return done;
      },
      false);
}

} // namespace orv
