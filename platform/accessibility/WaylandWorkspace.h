#pragma once

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/SwayIpc.h"
#include "platform/workspace/Workspace.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orv {

// The workspace of a Wayland session, where no program may ask which window is in front: the
// front application is the one AT-SPI shows with an active window, else the one of sway's
// focused window (its IPC, where sway runs). Nothing is read from XWayland's X11 state, which
// knows nothing of native Wayland windows. Changes are followed on a thread of the workspace's
// own, on sway's window events or else once a second, which also calls the observers; AT-SPI is
// asked on another.
class WaylandWorkspace final : public Workspace {
public:
  struct Options {
    // The process of the application AT-SPI shows with an active window; none when none.
    // Asked on a thread of the workspace's own, and waited for at most `activeProcessBound`:
    // an application slow to answer (or the shell itself in front) leaves the front
    // application unknown rather than holding the caller (a take's start).
    std::function<std::optional<int>()> activeProcess;
    std::chrono::milliseconds activeProcessBound{250};
    std::string swaySocket; // SWAYSOCK; empty: not sway
    // Where addresses open and X11 windows are activated (XWayland's workspace); may be none.
    std::shared_ptr<Workspace> xwayland;
    DesktopEntries entries = DesktopEntries::fromEnvironment();
    std::chrono::milliseconds pollInterval{1000};
  };

  explicit WaylandWorkspace(Options options);
  ~WaylandWorkspace() override;

  std::optional<Application> frontmostApplication() const override;
  int observeActivation(ActivationObserver observer) override;
  void stopObserving(int token) override;
  bool openURL(const std::string& url) override;
  bool openURLReportingFailure(const std::string& url, std::function<void()> failed) override;
  // sway focuses the application's window by its process; elsewhere only an X11 window can be.
  bool activate(const Application& app) override;

  // The application of process `pid` with the window's app_id or WM_CLASS, when known.
  std::optional<Application> applicationOf(int pid, const std::optional<std::string>& appId) const;

private:
  struct ActiveLookup;
  std::optional<int> boundedActiveProcess() const;
  void watch();

  Options options_;
  SwayIpc sway_;
  std::mutex observerMutex_;
  std::map<int, ActivationObserver> observers_;
  int nextToken_ = 1;
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
  std::shared_ptr<ActiveLookup> lookup_;
};

} // namespace orv
