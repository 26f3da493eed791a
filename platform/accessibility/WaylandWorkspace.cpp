#include "platform/accessibility/WaylandWorkspace.h"

#include "platform/workspace/ApplicationAliases.h"
#include "platform/workspace/DetachedProcess.h"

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

WaylandWorkspace::WaylandWorkspace(Options options)
    : options_(std::move(options)), sway_(options_.swaySocket) {}

WaylandWorkspace::~WaylandWorkspace() {
  stopping_ = true;
  if (watcher_.joinable())
    watcher_.join();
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
  if (options_.activeProcess)
    if (const auto pid = options_.activeProcess())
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
