/*
 * Tells which application is in front and which are running, reports changes of the front one,
 * opens addresses and raises windows. Two display connections share the work: queries_ serves
 * callers on other threads under queryMutex_, while events_ belongs to the watcher thread once
 * that has started. Both paths meet in applicationOfWindow(), which turns a window's process id,
 * class and desktop entry into an application. The first observeActivation() starts the watcher;
 * the destructor wakes and joins it before closing the connections.
 */
#include "platform/workspace/X11Workspace.h"

#include "base/Log.h"
#include "platform/workspace/ApplicationAliases.h"
#include "platform/workspace/DesktopSettingsPages.h"
#include "platform/workspace/DetachedProcess.h"
#include "platform/workspace/X11WindowItems.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

// A normal window (or one without a type) that does not ask to be left off the taskbar.
bool isTaskbarWindow(Display* d, Window w) {
  // The first type listed decides: a window listing dialog before normal counts as a dialog and is
  // left out.
  auto types = x11WindowItems(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  const Atom normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  if (!types.empty() && types.front() != normal)
    return false;
  const Atom skip = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
  for (unsigned long state : x11WindowItems(d, w, "_NET_WM_STATE", XA_ATOM))
    if (state == skip)
      return false;
  return true;
}

// The kernel's short name of the process, at most 15 characters, so a longer program name arrives
// cut. A window without a process id comes here as 0 and has no name.
std::optional<std::string> processName(int pid) {
  if (pid <= 0)
    return std::nullopt;
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!std::getline(in, name) || name.empty())
    return std::nullopt;
  return name;
}

// Makes a null and an empty C string alike count as missing, so the fallbacks between class,
// instance and process name need just one test.
std::optional<std::string> nonEmpty(const char* s) {
  if (!s || !*s)
    return std::nullopt;
  return std::string(s);
}

} // namespace

std::shared_ptr<X11Workspace> X11Workspace::connect(const char* displayName) {
  // Set before any window is read, since Xlib's default handler ends the process on an error. The
  // handler holds for the whole process, not for one connection.
  XSetErrorHandler(ignoreX11Errors);
  Display* queries = XOpenDisplay(displayName);
  if (!queries)
    return nullptr;
  Display* events = XOpenDisplay(displayName);
  if (!events) {
    XCloseDisplay(queries);
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it. The workspace owns both
  // connections from here on.
  return std::shared_ptr<X11Workspace>(
      new X11Workspace(queries, events, [] { return DesktopEntries::fromEnvironment(); }));
}

X11Workspace::X11Workspace(Display* queries, Display* events,
                           std::function<DesktopEntries()> readEntries)
    : queries_(queries), events_(events), readEntries_(std::move(readEntries)) {}

const DesktopEntries& X11Workspace::entries() const {
  // The watcher and a querying thread may both get here first; one reads while the other waits,
  // and the result is not changed afterwards, so the reference can be used without a lock.
  std::call_once(entriesRead_, [this] { entries_.emplace(readEntries_()); });
  return *entries_;
}

X11Workspace::~X11Workspace() {
  // Set before the byte is written: the watcher tests the flag after poll() returns, and would
  // otherwise go back to waiting. The byte itself is not read.
  stopping_ = true;
  if (wakePipe_[1] >= 0)
    (void)!::write(wakePipe_[1], "x", 1);
  if (watcher_.joinable())
    watcher_.join();
  for (int fd : wakePipe_)
    if (fd >= 0)
      ::close(fd);
  XCloseDisplay(events_);
  std::lock_guard lock(queryMutex_); // a query still running on another thread ends first
  XCloseDisplay(queries_);
}

// Takes no lock: frontmostApplication() holds queryMutex_ for queries_, and the watcher has
// events_ to itself.
std::optional<Workspace::Application> X11Workspace::applicationOfActiveWindow(Display* d) const {
  const auto active = x11ActiveWindow(d);
  if (!active)
    return std::nullopt;
  return applicationOfWindow(d, *active);
}

std::optional<Workspace::Application>
X11Workspace::applicationOfWindow(Display* d, unsigned long window) const {
  Application app;
  // 0 stands for a window that states no process id; processName() and activate() both treat it as
  // unknown.
  app.processIdentifier = int(x11WindowItem(d, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
  std::optional<std::string> wmClass, wmInstance;
  XClassHint hint{nullptr, nullptr};
  if (XGetClassHint(d, window, &hint)) {
    wmInstance = nonEmpty(hint.res_name);
    wmClass = nonEmpty(hint.res_class);
    // Xlib allocates both strings for the caller; nonEmpty() has copied them by now.
    if (hint.res_name)
      XFree(hint.res_name);
    if (hint.res_class)
      XFree(hint.res_class);
  }
  auto process = processName(app.processIdentifier);
  if (!wmClass && !wmInstance && !process)
    return std::nullopt; // not an application window (or it is gone)
  auto entry = entries().find(wmClass, wmInstance, process);
  app.bundleIdentifier = ApplicationAliases::resolve(
      entry ? std::optional(entry->id) : std::nullopt, wmClass, wmInstance);
  app.isTerminal = entry && entry->isTerminal;
  // The name falls back from the desktop entry to the class, then to the process: class "Acme"
  // without an entry is shown as "Acme".
  if (entry && !entry->name.empty())
    app.localizedName = entry->name;
  else
    app.localizedName = wmClass ? wmClass : process;
  return app;
}

std::vector<Workspace::RunningApplication> X11Workspace::runningApplications() const {
  std::lock_guard lock(queryMutex_);
  Display* d = queries_;
  std::vector<RunningApplication> out;
  for (unsigned long window :
       x11WindowItems(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
    auto app = applicationOfWindow(d, window);
    if (!app)
      continue;
    // An application with several windows gets one entry, matched by identifier, or by process id
    // where it has none. If a dialog comes first and a normal window later, the accessory entry is
    // replaced whole, so the process id is the normal window's too.
    bool regular = isTaskbarWindow(d, window);
    auto same = std::find_if(out.begin(), out.end(), [&](const RunningApplication& r) {
      return app->bundleIdentifier ? r.application.bundleIdentifier == app->bundleIdentifier
                                   : r.application.processIdentifier == app->processIdentifier;
    });
    if (same == out.end())
      out.push_back({*app, regular ? ActivationPolicy::regular : ActivationPolicy::accessory});
    else if (regular && same->activationPolicy != ActivationPolicy::regular)
      *same = {*app, ActivationPolicy::regular};
  }
  return out;
}

std::optional<Workspace::Application> X11Workspace::frontmostApplication() const {
  std::lock_guard lock(queryMutex_);
  return applicationOfActiveWindow(queries_);
}

int X11Workspace::observeActivation(ActivationObserver observer) {
  std::lock_guard lock(observerMutex_);
  int token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  // A running watcher is joinable, so later observers just join the map. If the pipe cannot be
  // made, the token is still returned and the next call tries again.
  if (!watcher_.joinable() && ::pipe2(wakePipe_, O_CLOEXEC) == 0) {
    XSelectInput(events_, DefaultRootWindow(events_), PropertyChangeMask);
    XFlush(events_);
    // Read after selecting, so a change from here on is both seen and compared against this
    // window; its application is told on the watcher's thread, which reads the desktop files.
    const auto active = x11ActiveWindow(events_);
    watcher_ = std::thread(
        [this, active] { watch(active ? applicationOfWindow(events_, *active) : std::nullopt); });
  }
  return token;
}

void X11Workspace::stopObserving(int token) {
  std::lock_guard lock(observerMutex_);
  observers_.erase(token);
}

// Runs on the watcher thread until stopping_ is set or poll() fails. `last` is the application
// last reported, so moving between two windows that yield equal applications tells the observers
// nothing.
void X11Workspace::watch(std::optional<Application> last) {
  const Atom activeAtom = XInternAtom(events_, "_NET_ACTIVE_WINDOW", False);
  pollfd fds[2] = {{ConnectionNumber(events_), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  while (!stopping_) {
    bool changed = false;
    // Drains Xlib's own queue first: events already read into it no longer make the descriptor
    // readable, and poll() would sleep over them. Several changes in one drain lead to one lookup.
    while (XPending(events_) > 0) {
      XEvent event;
      XNextEvent(events_, &event);
      if (event.type == PropertyNotify && event.xproperty.atom == activeAtom)
        changed = true;
    }
    if (changed) {
      auto now = applicationOfActiveWindow(events_);
      if (now != last) {
        last = now;
        // Observers are called on a copy with the mutex released, so one may call
        // observeActivation() or stopObserving() without a deadlock.
        std::map<int, ActivationObserver> copy;
        {
          std::lock_guard lock(observerMutex_);
          copy = observers_;
        }
        for (auto& [_, observer] : copy)
          observer(now);
      }
      continue; // the property reads may have queued further events: look before waiting
    }
    if (::poll(fds, 2, -1) < 0 && errno != EINTR)
      break;
  }
}

bool X11Workspace::openURL(const std::string& url) {
  if (url.empty() || url[0] == '-') // never read as an option
    return false;
  if (url.rfind("x-apple.", 0) == 0) { // a settings page of another platform
    auto command = desktopSettingsCommand(url);
    if (command && spawnDetached(*command))
      return true;
    Log::line("Workspace", command ? "The settings program " + command->front() +
                                         " is not installed; its \"" + command->back() +
                                         "\" page cannot be opened"
                                   : "No settings page of this desktop matches " + url);
    return false;
  }
  return spawnDetached({"xdg-open", url});
}

bool X11Workspace::openURLReportingFailure(const std::string& url, std::function<void()> failed) {
  // These addresses end in openURL(), whose result is the whole answer; `failed` is not called for
  // them.
  if (url.empty() || url[0] == '-' || url.rfind("x-apple.", 0) == 0)
    return openURL(url);
  return spawnDetached({"xdg-open", url}, [failed = std::move(failed)](int status) {
    if (status == 0)
      return;
    Log::line("Workspace",
              "xdg-open could not open the address (exit status " + std::to_string(status) + ")");
    if (failed)
      failed();
  });
}

// True means the request was sent, not that the window manager followed it.
bool X11Workspace::activate(const Application& app) {
  std::lock_guard lock(queryMutex_);
  Display* d = queries_;
  const Window root = DefaultRootWindow(d);
  // The newest window of the process, else one of the same application.
  Window target = 0;
  for (unsigned long window : x11WindowItems(d, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto pid = x11WindowItem(d, window, "_NET_WM_PID", XA_CARDINAL);
    // With a process id, only windows of that process count; the identifier is compared when there
    // is none. The loop runs on after a match, so the last match in the list wins.
    if (app.processIdentifier > 0 && pid && int(*pid) == app.processIdentifier) {
      target = window;
      continue;
    }
    if (app.processIdentifier <= 0 && app.bundleIdentifier) {
      auto other = applicationOfWindow(d, window);
      if (other && other->bundleIdentifier == app.bundleIdentifier)
        target = window;
    }
  }
  if (target == 0)
    return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2; // from a pager: honoured without focus-stealing checks
  event.xclient.data.l[1] = CurrentTime;
  // Sent to the root window with the masks a window manager selects there, which is how EWMH
  // requests reach it. No reply is awaited, so the flush is what sends it out.
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(d);
  return true;
}

} // namespace orv
