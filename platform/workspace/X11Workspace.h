#pragma once

#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/Workspace.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

typedef struct _XDisplay Display;

namespace orv {

// The workspace of an X11 desktop run by an EWMH window manager: the front application is the
// one owning _NET_ACTIVE_WINDOW (its _NET_WM_PID, /proc for the process name, WM_CLASS and the
// desktop files for its id and name); activation changes come from PropertyNotify on the root
// window, read on a thread of the workspace's own that also calls the observers.
class X11Workspace final : public Workspace {
public:
  // Connects to the display (nullptr: $DISPLAY); nothing when it cannot be opened.
  static std::shared_ptr<X11Workspace> connect(const char* displayName = nullptr);
  ~X11Workspace() override;

  std::optional<Application> frontmostApplication() const override;
  // The windows of _NET_CLIENT_LIST; a regular application has a normal window on the taskbar.
  std::vector<RunningApplication> runningApplications() const override;
  int observeActivation(ActivationObserver observer) override;
  void stopObserving(int token) override;
  // Hands the URL to xdg-open (no shell involved).
  bool openURL(const std::string& url) override;
  // xdg-open's failing exit status (no handler, no browser) is the failure.
  bool openURLReportingFailure(const std::string& url, std::function<void()> failed) override;
  // Sends the window manager a _NET_ACTIVE_WINDOW request for the application's window.
  bool activate(const Application& app) override;

private:
  X11Workspace(Display* queries, Display* events, std::function<DesktopEntries()> readEntries);
  // The desktop files, read at their first use (on the watcher's thread when one watches), not
  // at the start: reading every one of them takes a while.
  const DesktopEntries& entries() const;
  std::optional<Application> applicationOfActiveWindow(Display* display) const;
  std::optional<Application> applicationOfWindow(Display* display, unsigned long window) const;
  void watch(std::optional<Application> last);

  Display* queries_;
  Display* events_;
  std::function<DesktopEntries()> readEntries_;
  mutable std::once_flag entriesRead_;
  mutable std::optional<DesktopEntries> entries_;
  mutable std::mutex queryMutex_;
  std::mutex observerMutex_;
  std::map<int, ActivationObserver> observers_;
  int nextToken_ = 1;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

} // namespace orv
