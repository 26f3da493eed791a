#include "platform/accessibility/WaylandWorkspace.h"

#include "platform/workspace/ApplicationAliases.h"
#include "platform/workspace/DetachedProcess.h"

#include <condition_variable>
#include <fstream>

namespace orv {
namespace {

std::optional<std::string> commandOf(int pid) {
  if (pid <= 0)
    return std::nullopt;
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!std::getline(in, name) || name.empty())
    return std::nullopt;
  return name;
}

} // namespace

// The AT-SPI look-up's thread: one look-up at a time, each ask answered by a look-up that began
// after it.
struct WaylandWorkspace::ActiveLookup {
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t asked = 0;    // asks so far
  uint64_t answered = 0; // the asks the latest answer covers
  std::optional<int> pid;
  bool stopping = false;
  std::thread thread;

  void run(const std::function<std::optional<int>()>& lookUp) {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return stopping || asked > answered; });
      if (stopping)
        return;
      const uint64_t covers = asked;
      lock.unlock();
      std::optional<int> found = lookUp();
      lock.lock();
      pid = found;
      answered = covers;
      changed.notify_all();
    }
  }
};

WaylandWorkspace::WaylandWorkspace(Options options)
    : options_(std::move(options)), sway_(options_.swaySocket) {
  if (options_.activeProcess) {
    lookup_ = std::make_shared<ActiveLookup>();
    lookup_->thread = std::thread(
        [lookup = lookup_.get(), lookUp = options_.activeProcess] { lookup->run(lookUp); });
  }
}

WaylandWorkspace::~WaylandWorkspace() {
  stopping_ = true;
  if (watcher_.joinable())
    watcher_.join();
  if (lookup_) {
    {
      std::lock_guard lock(lookup_->mutex);
      lookup_->stopping = true;
    }
    lookup_->changed.notify_all();
    lookup_->thread.join();
  }
}

std::optional<int> WaylandWorkspace::boundedActiveProcess() const {
  if (!lookup_)
    return std::nullopt;
  std::unique_lock lock(lookup_->mutex);
  const uint64_t ask = ++lookup_->asked;
  lookup_->changed.notify_all();
  if (!lookup_->changed.wait_for(lock, options_.activeProcessBound,
                                 [&] { return lookup_->answered >= ask; }))
    return std::nullopt; // still looking: unknown for this caller
  return lookup_->pid;
}

std::optional<Workspace::Application>
WaylandWorkspace::applicationOf(int pid, const std::optional<std::string>& appId) const {
  const auto process = commandOf(pid);
  if (!process && !appId)
    return std::nullopt; // gone
  Application app;
  app.processIdentifier = pid;
  const auto entry = options_.entries.find(appId, std::nullopt, process);
  // A Wayland app_id is the application's desktop-file id by convention.
  app.bundleIdentifier =
      ApplicationAliases::resolve(entry ? std::optional(entry->id) : appId, appId, std::nullopt);
  app.isTerminal = entry && entry->isTerminal;
  app.localizedName =
      entry && !entry->name.empty() ? std::optional(entry->name) : (appId ? appId : process);
  return app;
}

std::optional<Workspace::Application> WaylandWorkspace::frontmostApplication() const {
  const auto focused = sway_.focusedWindow();
  auto idOf = [&](int pid) -> std::optional<std::string> {
    if (!focused || focused->processIdentifier != pid)
      return std::nullopt;
    return focused->appId ? focused->appId : focused->windowClass;
  };
  if (const auto pid = boundedActiveProcess())
    return applicationOf(*pid, idOf(*pid));
  if (focused && focused->processIdentifier > 0)
    return applicationOf(focused->processIdentifier, idOf(focused->processIdentifier));
  return std::nullopt;
}

int WaylandWorkspace::observeActivation(ActivationObserver observer) {
  std::lock_guard lock(observerMutex_);
  const int token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  if (!watcher_.joinable())
    watcher_ = std::thread([this] { watch(); });
  return token;
}

void WaylandWorkspace::stopObserving(int token) {
  std::lock_guard lock(observerMutex_);
  observers_.erase(token);
}

void WaylandWorkspace::watch() {
  std::optional<Application> last = frontmostApplication();
  auto check = [&] {
    auto now = frontmostApplication();
    if (now == last)
      return;
    last = now;
    std::lock_guard lock(observerMutex_);
    for (auto& [token, observer] : observers_)
      observer(now);
  };
  const auto stop = [this] { return stopping_.load(); };
  if (!options_.swaySocket.empty())
    sway_.watchWindows(check, stop);
  // Not sway, or its socket went: asked again now and then.
  while (!stopping_) {
    const auto end = std::chrono::steady_clock::now() + options_.pollInterval;
    while (!stopping_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!stopping_)
      check();
  }
}

bool WaylandWorkspace::openURL(const std::string& url) {
  if (options_.xwayland)
    return options_.xwayland->openURL(url);
  if (url.empty() || url[0] == '-' || url.rfind("x-apple.", 0) == 0)
    return false;
  return spawnDetached({"xdg-open", url});
}

bool WaylandWorkspace::openURLReportingFailure(const std::string& url,
                                               std::function<void()> failed) {
  if (options_.xwayland)
    return options_.xwayland->openURLReportingFailure(url, std::move(failed));
  return openURL(url);
}

bool WaylandWorkspace::activate(const Application& app) {
  if (app.processIdentifier > 0 &&
      sway_.command("[pid=" + std::to_string(app.processIdentifier) + "] focus"))
    return true;
  return options_.xwayland && options_.xwayland->activate(app);
}

} // namespace orv
